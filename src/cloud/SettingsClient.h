#pragma once

#include <QObject>
#include <QVariantMap>

class SupabaseAuth;

// The account's settings copy: one row of the user's (payload and the time its writer took it).
class SettingsClient : public QObject {
    Q_OBJECT

public:
    // No comparison before an upload: the changes are stored whatever the cloud holds.
    static constexpr qint64 kUploadRegardless = -1;

    SettingsClient(SupabaseAuth &auth, QObject *parent = nullptr);

    void fetchCloudSettings();
    // Stores `changes` over the cloud payload (keys only the cloud holds stay), taken at `updatedAtMs`. With
    // `seenAtMs`, the cloud row must not be newer than that: a newer copy is not overwritten but handed back
    // through cloudSettingsNewer, so that it is applied before this computer's changes go up.
    void pushCloudSettings(const QVariantMap &changes, qint64 updatedAtMs, qint64 seenAtMs = kUploadRegardless);

signals:
    void cloudSettingsLoaded(const QVariantMap &payload, qint64 updatedAtMs);
    void cloudSettingsPushed();
    void cloudSettingsNewer(const QVariantMap &payload, qint64 updatedAtMs);
    void cloudSettingsFailed(const QString &message);

private:
    void store(const QJsonObject &merged, qint64 updatedAtMs);

    SupabaseAuth &m_auth;
};
