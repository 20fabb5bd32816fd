#pragma once

#include "cloud/DevicesClient.h"
#include "cloud/ReportsClient.h"
#include "cloud/SettingsClient.h"
#include "cloud/SupabaseAuth.h"

#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

class Clock;
class QNetworkAccessManager;
class QSettings;
class SecretStore;

// The program's only gateway to the cloud account on a Supabase backend. It puts together the configuration
// and session (SupabaseAuth) and one small client per resource (reports, the settings copy, devices and their
// commands), and passes on their signals; every operation returns at once and ends in one of the signals (a
// few background operations end silently). The client shows nothing itself.
class SupabaseClient : public QObject {
    Q_OBJECT

public:
    // The network manager carries every request and must outlive the client. The configuration URL may be
    // empty (no cloud service in this build: every operation then fails at once, without a request).
    // The platform name ("linux", "windows") goes into reports and the device registration; the device label
    // is the name the computer registers under. The session is kept in `store`, the program's one settings
    // store; without one the client opens the store for itself, once. The tokens go to `secrets`, the desktop's
    // keyring, where one answers (null: the settings file only).
    SupabaseClient(QNetworkAccessManager *network, const QUrl &configurationUrl, const QString &platform,
                   const QString &deviceLabel, QObject *parent = nullptr, Clock *clock = nullptr,
                   QSettings *store = nullptr, SecretStore *secrets = nullptr);
    ~SupabaseClient() override;

    SupabaseAuth &auth() { return *m_auth; }
    bool isSignedIn() const { return m_auth->isSignedIn(); }
    bool isRestoring() const { return m_auth->isRestoring(); }
    bool configValid() const { return m_auth->configValid(); }
    bool tokenFresh() const { return m_auth->tokenFresh(); }
    quint64 generation() const { return m_auth->generation(); }

    QString email() const { return m_auth->session().email; }
    QString displayName() const { return m_auth->session().displayName; }
    QString avatarUrl() const { return m_auth->session().avatarUrl; }
    QString accessToken() const { return m_auth->session().accessToken; }
    QString deviceId() const { return m_auth->session().deviceId; }
    QString platform() const { return m_platform; }
    QString baseUrl() const { return m_auth->baseUrl(); }
    // Why the configuration cannot be used (no service configured, an address without HTTPS); empty otherwise.
    QString configProblem() const { return m_auth->configProblem(); }
    CloudHttp &http() { return m_auth->http(); }

    // Authentication. Callers pass the e-mail trimmed and the password as typed.
    void signIn(const QString &email, const QString &password) { m_auth->signIn(email, password); }
    void signUp(const QString &name, const QString &email, const QString &password)
    {
        m_auth->signUp(name, email, password);
    }
    void signOut() { m_auth->signOut(); }
    void fetchUserProfile() { m_auth->fetchUserProfile(); }

    // Daily reports.
    void syncDailyReport(const QVariantMap &row) { m_reports->syncDailyReport(row); }
    void fetchRecentReports(int days) { m_reports->fetchRecentReports(days); }
    void purgeLegacyReports() { m_reports->purgeLegacyReports(); }

    // Settings copy.
    void fetchCloudSettings() { m_settings->fetchCloudSettings(); }
    void pushCloudSettings(const QVariantMap &changes, qint64 updatedAtMs, qint64 seenAtMs = 0)
    {
        m_settings->pushCloudSettings(changes, updatedAtMs, seenAtMs);
    }

    // Devices and remote commands.
    void ensureDeviceId() { m_auth->ensureDeviceId(); }
    void registerDevice() { m_devices->registerDevice(); }
    void fetchDeviceState() { m_devices->fetchDeviceState(); }
    void removeDevice(const QString &deviceId) { m_devices->removeDevice(deviceId); }
    void fetchPendingCommands() { m_devices->fetchPendingCommands(); }
    void claimCommand(const QVariantMap &command) { m_devices->claimCommand(command); }
    void completeCommand(const QString &commandId, bool success, const QString &error)
    {
        m_devices->completeCommand(commandId, success, error);
    }

    // Building blocks, public for tests.
    void ensureConfig(const std::function<void(bool)> &callback) { m_auth->ensureConfig(callback); }
    void refreshToken(const std::function<void(bool)> &callback) { m_auth->refreshToken(callback); }
    void storeSession(const QJsonObject &tokenResponse) { m_auth->storeSession(tokenResponse); }
    void storeUserMetadata(const QJsonObject &user) { m_auth->storeUserMetadata(user); }
    void saveSession() { m_auth->saveSession(); }
    void loadSession() { m_auth->loadSession(); }
    void clearSession() { m_auth->clearSession(); }
    static QString friendlyAuthError(int status, const QJsonObject &body)
    {
        return SupabaseAuth::friendlyAuthError(status, body);
    }

    static constexpr qint64 kLegacyScreenOnMillis = ReportsClient::kLegacyScreenOnMillis;

signals:
    void signedIn(const QString &email);
    void profileUpdated();
    void authFailed(const QString &message);
    void registrationPending(const QString &email);
    void signedOut();
    void sessionEnded(const QString &reason);
    void syncSucceeded();
    void syncFailed(const QString &message);
    void recentReportsLoaded(const QVariantList &reports);
    void recentReportsFailed(const QString &message);
    void legacyReportsPurged();
    void cloudSettingsLoaded(const QVariantMap &payload, qint64 updatedAtMs);
    void cloudSettingsPushed();
    void cloudSettingsNewer(const QVariantMap &payload, qint64 updatedAtMs);
    void cloudSettingsFailed(const QString &message);
    void pendingCommandsLoaded(const QVariantList &commands);
    void commandClaimed(const QVariantMap &command);
    void commandClaimRefused(const QString &commandId);
    void deviceRegistered(const QVariantMap &device);
    void deviceRegistrationFailed(const QString &message);
    void deviceStateLoaded(const QVariantList &devices);
    void deviceStateFailed(const QString &message);
    void deviceRemoved(const QString &deviceId);
    void deviceRemovalFailed(const QString &message);

private:
    QString m_platform;
    SupabaseAuth *m_auth;
    ReportsClient *m_reports;
    SettingsClient *m_settings;
    DevicesClient *m_devices;
};
