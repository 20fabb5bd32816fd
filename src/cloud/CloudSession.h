#pragma once

#include <QJsonObject>
#include <QString>

class QSettings;

// The signed-in user's session and this installation's device id, as kept in the settings group "cloud".
struct CloudSession {
    QString accessToken;
    QString refreshToken;
    qint64 expiresAt = 0; // milliseconds since the epoch; 0 = unknown
    QString email;
    QString displayName;
    QString avatarUrl;
    QString deviceId;
    // The two tokens are kept in the desktop's keyring, not in the settings file.
    bool tokensInSecretStore = false;

    // The two tokens as one secret for the keyring, and back; false when the secret holds no token.
    QByteArray tokenSecret() const;
    bool takeTokenSecret(const QByteArray &secret);

    // Each reads or writes the program's one settings store; what is written reaches the disk before it returns.
    // Reads the session keys and the device id; absent keys read as empty and 0.
    static CloudSession load(QSettings &store);
    // Writes the session keys (not the device id): the tokens only when they are not in the keyring; otherwise
    // any copy of them is removed from the file.
    void save(QSettings &store) const;
    // Removes every key of the group but the installation's own (the device id and the first report day).
    static void clearStored(QSettings &store, const QString &deviceId);
    static void saveDeviceId(QSettings &store, const QString &deviceId);

    // "updated_at_ms" of the last cloud settings payload applied on this computer; 0 when none.
    static qint64 cloudSettingsAppliedAtMs(QSettings &store);
    static void setCloudSettingsAppliedAtMs(QSettings &store, qint64 updatedAtMs);

    // Where the settings copy stands: as this computer and the cloud last agreed on it (applied or uploaded), the
    // time of the cloud row seen last ("cloudSettingsAppliedAtMs"), and when each key was last changed here since
    // then (milliseconds since the epoch, by key).
    struct SettingsSync {
        QJsonObject base;
        qint64 seenAtMs = 0;
        QJsonObject changedAt;
    };
    static SettingsSync settingsSync(QSettings &store);
    // All three at once, on disk when it returns.
    static void saveSettingsSync(QSettings &store, const SettingsSync &sync);
    // Only the change times, which change with every setting: like the settings themselves, they reach the disk
    // with the store's next write-back rather than at once.
    static void noteSettingsChanges(QSettings &store, const QJsonObject &changedAt);

    // The day ("yyyy-MM-dd") of the first report this installation uploaded; empty before that.
    static QString firstReportDay(QSettings &store);
    static void setFirstReportDay(QSettings &store, const QString &day);
};
