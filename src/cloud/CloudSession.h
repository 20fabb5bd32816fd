#pragma once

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

    // Each reads or writes the program's one settings store; what is written reaches the disk before it returns.
    // Reads the six session keys and the device id; absent keys read as empty and 0.
    static CloudSession load(QSettings &store);
    // Writes the six session keys (not the device id).
    void save(QSettings &store) const;
    // Removes every key of the group, then writes the device id back when there is one.
    static void clearStored(QSettings &store, const QString &deviceId);
    static void saveDeviceId(QSettings &store, const QString &deviceId);

    // "updated_at_ms" of the last cloud settings payload applied on this computer; 0 when none.
    static qint64 cloudSettingsAppliedAtMs(QSettings &store);
    static void setCloudSettingsAppliedAtMs(QSettings &store, qint64 updatedAtMs);
};
