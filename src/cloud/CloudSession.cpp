#include "cloud/CloudSession.h"

#include "state/SettingsStore.h"

#include <QSettings>

namespace {

const QString kGroup = QStringLiteral("cloud");
const QString kAccessToken = QStringLiteral("accessToken");
const QString kRefreshToken = QStringLiteral("refreshToken");
const QString kExpiresAt = QStringLiteral("expiresAt");
const QString kEmail = QStringLiteral("email");
const QString kDisplayName = QStringLiteral("displayName");
const QString kAvatarUrl = QStringLiteral("avatarUrl");
const QString kDeviceId = QStringLiteral("deviceId");
const QString kAppliedAt = QStringLiteral("cloudSettingsAppliedAtMs");

// Opens the store at the group; the file is made private to its owner before anything is written into it.
class CloudGroup {
public:
    CloudGroup() : m_settings(SettingsStore::organisation(), SettingsStore::application())
    {
        SettingsStore::restrictToOwner(m_settings.fileName());
        m_settings.beginGroup(kGroup);
    }
    ~CloudGroup() { m_settings.sync(); }
    QSettings *operator->() { return &m_settings; }

private:
    QSettings m_settings;
};

} // namespace

CloudSession CloudSession::load()
{
    CloudGroup group;
    CloudSession session;
    session.accessToken = group->value(kAccessToken).toString();
    session.refreshToken = group->value(kRefreshToken).toString();
    session.expiresAt = group->value(kExpiresAt, 0).toLongLong();
    session.email = group->value(kEmail).toString();
    session.displayName = group->value(kDisplayName).toString();
    session.avatarUrl = group->value(kAvatarUrl).toString();
    session.deviceId = group->value(kDeviceId).toString();
    return session;
}

void CloudSession::save() const
{
    CloudGroup group;
    group->setValue(kAccessToken, accessToken);
    group->setValue(kRefreshToken, refreshToken);
    group->setValue(kExpiresAt, expiresAt);
    group->setValue(kEmail, email);
    group->setValue(kDisplayName, displayName);
    group->setValue(kAvatarUrl, avatarUrl);
}

void CloudSession::clearStored(const QString &deviceId)
{
    CloudGroup group;
    group->remove(QString()); // the whole group
    if (!deviceId.isEmpty()) {
        group->setValue(kDeviceId, deviceId);
    }
}

void CloudSession::saveDeviceId(const QString &deviceId)
{
    CloudGroup group;
    group->setValue(kDeviceId, deviceId);
}

qint64 CloudSession::cloudSettingsAppliedAtMs()
{
    CloudGroup group;
    return group->value(kAppliedAt, 0).toLongLong();
}

void CloudSession::setCloudSettingsAppliedAtMs(qint64 updatedAtMs)
{
    CloudGroup group;
    group->setValue(kAppliedAt, updatedAtMs);
}
