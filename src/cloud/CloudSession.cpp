#include "cloud/CloudSession.h"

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

// The store at the group for one operation; what was written is on disk when it ends.
class CloudGroup {
public:
    explicit CloudGroup(QSettings &settings) : m_settings(settings) { m_settings.beginGroup(kGroup); }
    ~CloudGroup()
    {
        m_settings.endGroup();
        m_settings.sync();
    }
    CloudGroup(const CloudGroup &) = delete;
    CloudGroup &operator=(const CloudGroup &) = delete;
    QSettings *operator->() { return &m_settings; }

private:
    QSettings &m_settings;
};

} // namespace

CloudSession CloudSession::load(QSettings &store)
{
    CloudGroup group(store);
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

void CloudSession::save(QSettings &store) const
{
    CloudGroup group(store);
    group->setValue(kAccessToken, accessToken);
    group->setValue(kRefreshToken, refreshToken);
    group->setValue(kExpiresAt, expiresAt);
    group->setValue(kEmail, email);
    group->setValue(kDisplayName, displayName);
    group->setValue(kAvatarUrl, avatarUrl);
}

void CloudSession::clearStored(QSettings &store, const QString &deviceId)
{
    CloudGroup group(store);
    group->remove(QString()); // the whole group
    if (!deviceId.isEmpty()) {
        group->setValue(kDeviceId, deviceId);
    }
}

void CloudSession::saveDeviceId(QSettings &store, const QString &deviceId)
{
    CloudGroup group(store);
    group->setValue(kDeviceId, deviceId);
}

qint64 CloudSession::cloudSettingsAppliedAtMs(QSettings &store)
{
    CloudGroup group(store);
    return group->value(kAppliedAt, 0).toLongLong();
}

void CloudSession::setCloudSettingsAppliedAtMs(QSettings &store, qint64 updatedAtMs)
{
    CloudGroup group(store);
    group->setValue(kAppliedAt, updatedAtMs);
}
