/*
 * Persists the signed-in cloud session and the settings-sync bookkeeping in one QSettings group.
 * Each operation opens a CloudGroup, which enters the group and, when it goes out of scope, leaves
 * it and syncs, so what was written is on disk when the operation returns. Tokens are stored
 * plainly in the group unless tokensInSecretStore is set. In that case they stay out of the file
 * and travel as a compact JSON secret through tokenSecret and takeTokenSecret. clearStored wipes
 * the group but keeps the device id and the first report day.
 */
#include "cloud/CloudSession.h"

#include <QJsonDocument>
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
const QString kTokensInSecretStore = QStringLiteral("tokensInSecretStore");
const QString kAppliedAt = QStringLiteral("cloudSettingsAppliedAtMs");
const QString kSettingsBase = QStringLiteral("settingsBase");
const QString kSettingsLocalChanges = QStringLiteral("settingsLocalChanges");
const QString kFirstReportDay = QStringLiteral("firstReportDay");

QJsonObject jsonValue(QSettings &settings, const QString &key)
{
    // A missing, unparseable or non-object value reads as an empty object.
    return QJsonDocument::fromJson(settings.value(key).toString().toUtf8()).object();
}

QString jsonText(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The store at the group for one operation; what was written is on disk when it ends.
class CloudGroup {
public:
    // beginGroup is relative to any group already open, so keys resolve under "cloud" only from
    // the store's top level.
    explicit CloudGroup(QSettings &settings) : m_settings(settings) { m_settings.beginGroup(kGroup); }
    ~CloudGroup()
    {
        m_settings.endGroup();
        // The group is closed before syncing, so the store is back at its previous level
        // afterwards.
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
    // A missing value reads as 0.
    session.expiresAt = group->value(kExpiresAt, 0).toLongLong();
    session.email = group->value(kEmail).toString();
    session.displayName = group->value(kDisplayName).toString();
    session.avatarUrl = group->value(kAvatarUrl).toString();
    session.deviceId = group->value(kDeviceId).toString();
    session.tokensInSecretStore = group->value(kTokensInSecretStore, false).toBool();
    return session;
}

void CloudSession::save(QSettings &store) const
{
    CloudGroup group(store);
    // Plain copies are removed from the file, and the flag tells load that the tokens must come
    // from elsewhere.
    if (tokensInSecretStore) {
        group->remove(kAccessToken);
        group->remove(kRefreshToken);
        group->setValue(kTokensInSecretStore, true);
    } else {
        group->setValue(kAccessToken, accessToken);
        group->setValue(kRefreshToken, refreshToken);
        // The flag is removed rather than set to false; load reads a missing flag as false.
        group->remove(kTokensInSecretStore);
    }
    group->setValue(kExpiresAt, expiresAt);
    group->setValue(kEmail, email);
    group->setValue(kDisplayName, displayName);
    // save never writes deviceId; saveDeviceId and clearStored handle it.
    group->setValue(kAvatarUrl, avatarUrl);
}

void CloudSession::clearStored(QSettings &store, const QString &deviceId)
{
    CloudGroup group(store);
    // Read before the group is wiped, so that it survives a sign-out.
    const QString firstDay = group->value(kFirstReportDay).toString();
    // An empty key removes every key in the current group.
    group->remove(QString()); // the whole group
    if (!deviceId.isEmpty()) {
        group->setValue(kDeviceId, deviceId);
    }
    if (!firstDay.isEmpty()) {
        group->setValue(kFirstReportDay, firstDay);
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

CloudSession::SettingsSync CloudSession::settingsSync(QSettings &store)
{
    CloudGroup group(store);
    // The store is already inside the group through the CloudGroup, so jsonValue reads the keys
    // under "cloud".
    return {jsonValue(store, kSettingsBase), group->value(kAppliedAt, 0).toLongLong(),
            jsonValue(store, kSettingsLocalChanges)};
}

void CloudSession::saveSettingsSync(QSettings &store, const SettingsSync &sync)
{
    CloudGroup group(store);
    group->setValue(kSettingsBase, jsonText(sync.base));
    group->setValue(kAppliedAt, sync.seenAtMs);
    group->setValue(kSettingsLocalChanges, jsonText(sync.changedAt));
}

void CloudSession::noteSettingsChanges(QSettings &store, const QJsonObject &changedAt)
{
    // Writes by full key path instead of entering the group, so no CloudGroup is opened here.
    store.setValue(kGroup + QLatin1Char('/') + kSettingsLocalChanges, jsonText(changedAt));
}

QString CloudSession::firstReportDay(QSettings &store)
{
    CloudGroup group(store);
    return group->value(kFirstReportDay).toString();
}

void CloudSession::setFirstReportDay(QSettings &store, const QString &day)
{
    CloudGroup group(store);
    group->setValue(kFirstReportDay, day);
}

QByteArray CloudSession::tokenSecret() const
{
    // The result has the form {"accessToken":…,"refreshToken":…} in one compact line.
    const QJsonObject tokens{{kAccessToken, accessToken}, {kRefreshToken, refreshToken}};
    return QJsonDocument(tokens).toJson(QJsonDocument::Compact);
}

bool CloudSession::takeTokenSecret(const QByteArray &secret)
{
    // A secret that is not a JSON object gives empty tokens. Both fields are overwritten even when
    // the secret fails to parse.
    const QJsonObject tokens = QJsonDocument::fromJson(secret).object();
    accessToken = tokens.value(kAccessToken).toString();
    refreshToken = tokens.value(kRefreshToken).toString();
    // Succeeds when at least one token came back, so a refresh token alone is enough.
    return !accessToken.isEmpty() || !refreshToken.isEmpty();
}
