#pragma once

#include "cloud/SupabaseAuth.h"

#include <QObject>
#include <QVariantMap>
#include <optional>

// The account's settings copy: one row of the user's (payload and the time its writer took it).
class SettingsClient : public QObject {
    Q_OBJECT

public:
    // How often an upload starts over when another device wrote the row between reading and writing it.
    static constexpr int kWriteAttempts = 3;

    SettingsClient(SupabaseAuth &auth, QObject *parent = nullptr);

    // The first row of a settings reply: its payload (empty when it is not an object) and the time it was taken
    // (0 when unreadable). Both empty when the reply is not a non-empty array.
    struct Row {
        QJsonObject payload;
        qint64 updatedAtMs = 0;
    };
    static Row firstRow(const QByteArray &body);

    void fetchCloudSettings();
    // Stores `changes` over the cloud payload (keys only the cloud holds stay), taken at `updatedAtMs`. The cloud
    // row must not be newer than `seenAtMs`, the time of the row this computer saw last: a newer copy is not
    // overwritten but handed back through cloudSettingsNewer, so that it is applied before this computer's
    // changes go up. The write itself succeeds only on the row that was read (or, with none, as the first
    // one), so that a copy another device stores in between is never lost.
    void pushCloudSettings(const QVariantMap &changes, qint64 updatedAtMs, qint64 seenAtMs);

signals:
    void cloudSettingsLoaded(const QVariantMap &payload, qint64 updatedAtMs);
    void cloudSettingsPushed();
    void cloudSettingsNewer(const QVariantMap &payload, qint64 updatedAtMs);
    void cloudSettingsFailed(const QString &message);

private:
    // How the copy's operations fail: through cloudSettingsFailed.
    SupabaseAuth::Failure failure();
    void upload(const QVariantMap &changes, qint64 updatedAtMs, qint64 seenAtMs, int attempt);
    void store(const QVariantMap &changes, const QJsonObject &merged, std::optional<qint64> readAtMs,
               qint64 updatedAtMs, qint64 seenAtMs, int attempt);

    SupabaseAuth &m_auth;
};
