#pragma once

#include "cloud/CloudHttp.h"
#include "cloud/CloudSession.h"

#include <QJsonObject>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>

class Clock;
class QNetworkAccessManager;
class QSettings;

// The program's only gateway to the cloud account on a Supabase backend: configuration, sign-in and the
// session, daily reports, the settings copy, devices and remote commands. Every operation returns at once and
// ends in one of the signals (a few background operations end silently); the client shows nothing itself.
//
// The backend's address and key come from the configuration endpoint at run time. Tokens travel only over
// HTTPS (or plain HTTP to this computer's loopback address, for tests and local development).
class SupabaseClient : public QObject {
    Q_OBJECT

public:
    // The network manager carries every request and must outlive the client. The configuration URL may be
    // empty (no cloud service in this build: every operation then fails at once, without a request).
    // The platform name ("linux", "windows") goes into reports and the device registration; the device label
    // is the name the computer registers under.
    // The session is kept in `store`, the program's one settings store; without one the client opens the
    // store for itself, once.
    SupabaseClient(QNetworkAccessManager *network, const QUrl &configurationUrl, const QString &platform,
                   const QString &deviceLabel, QObject *parent = nullptr, Clock *clock = nullptr,
                   QSettings *store = nullptr);
    ~SupabaseClient() override;

    bool isSignedIn() const;
    bool configValid() const;
    bool tokenFresh() const;

    QString email() const { return m_session.email; }
    QString displayName() const { return m_session.displayName; }
    QString avatarUrl() const { return m_session.avatarUrl; }
    QString accessToken() const { return m_session.accessToken; }
    QString deviceId() const { return m_session.deviceId; }
    QString platform() const { return m_platform; }
    QString baseUrl() const { return m_baseUrl; }
    // Why the configuration cannot be used (no service configured, an address without HTTPS); empty otherwise.
    QString configProblem() const { return m_configProblem; }
    CloudHttp &http() { return *m_http; }

    // Authentication. Callers pass the e-mail trimmed and the password as typed.
    void signIn(const QString &email, const QString &password);
    void signUp(const QString &name, const QString &email, const QString &password);
    void signOut();
    void fetchUserProfile();

    // Daily reports.
    void syncDailyReport(const QVariantMap &row);
    void fetchRecentReports(int days);
    void purgeLegacyReports();

    // Settings copy.
    void fetchCloudSettings();
    void pushCloudSettings(const QVariantMap &payload, qint64 updatedAtMs);

    // Devices and remote commands.
    void ensureDeviceId();
    void registerDevice();
    void fetchDeviceState();
    void removeDevice(const QString &deviceId);
    void fetchPendingCommands();
    void completeCommand(const QString &commandId, bool success, const QString &error);

    // Building blocks, public for the operations above and for tests.
    void ensureConfig(const std::function<void(bool)> &callback);
    void refreshToken(const std::function<void(bool)> &callback);
    void storeSession(const QJsonObject &tokenResponse);
    void storeUserMetadata(const QJsonObject &user);
    void saveSession();
    void loadSession();
    void clearSession();
    static QString friendlyAuthError(int status, const QJsonObject &body);

    // The placeholder screen time (4 h 46 min) that report rows written by an early client carry.
    static constexpr qint64 kLegacyScreenOnMillis = 17160000;

signals:
    void signedIn(const QString &email);
    void profileUpdated();
    void authFailed(const QString &message);
    void registrationPending(const QString &email);
    void signedOut();
    void syncSucceeded();
    void syncFailed(const QString &message);
    void recentReportsLoaded(const QVariantList &reports);
    void recentReportsFailed(const QString &message);
    void legacyReportsPurged();
    void cloudSettingsLoaded(const QVariantMap &payload, qint64 updatedAtMs);
    void cloudSettingsPushed();
    void cloudSettingsFailed(const QString &message);
    void pendingCommandsLoaded(const QVariantList &commands);
    void deviceRegistered(const QVariantMap &device);
    void deviceRegistrationFailed(const QString &message);
    void deviceStateLoaded(const QVariantList &devices);
    void deviceStateFailed(const QString &message);
    void deviceRemoved(const QString &deviceId);
    void deviceRemovalFailed(const QString &message);

private:
    // How a data operation fails before or around its request: `report` receives the message (null for the
    // operations that fail silently); the two texts are used when the token cannot be refreshed before the
    // request and after a 401 reply.
    struct Failure {
        std::function<void(const QString &)> report;
        QString expiredBefore;
        QString expiredAfter;
    };
    using Query = QList<QPair<QString, QString>>;

    // Configuration and token steps shared by every data operation, then `request`.
    void authenticated(const Failure &failure, const std::function<void()> &request);
    // A 401 on a first attempt refreshes the token and repeats once; true when the reply was taken care of.
    bool retryUnauthorized(const CloudReply &reply, bool retried, const Failure &failure,
                           const std::function<void()> &repeat);
    static void fail(const Failure &failure, const QString &message);
    QString unreachableMessage(const QString &fallback) const;
    void failConfiguration(const std::function<void(bool)> &callback, const QString &problem);
    // Takes the backend's address and key from the configuration endpoint's answer; true when both are usable.
    bool takeConfiguration(const CloudReply &reply);

    QNetworkRequest backendRequest(const QString &path, const Query &query, bool authorized,
                                   const QByteArray &prefer = QByteArray()) const;
    void sendJson(const QByteArray &method, const QNetworkRequest &request, const QJsonObject &body,
                  const CloudHttp::Handler &handler);
    qint64 nowMs() const;

    Failure syncFailure();
    Failure reportsFailure();
    Failure purgeFailure();
    Failure settingsFailure();
    Failure registrationFailure();
    Failure deviceListFailure();
    Failure removalFailure();
    static Failure silentFailure();

    // Request functions; the trailing flag marks the one repeat after a refreshed token.
    void upsert(const QVariantMap &row, bool retried);
    void getRecentReports(int days, bool retried);
    void deleteLegacyReports(bool retried);
    void getCloudSettings(bool retried);
    void mergeCloudSettings(const QVariantMap &payload, qint64 updatedAtMs, bool retried);
    void putCloudSettings(const QJsonObject &merged, qint64 updatedAtMs, bool retried);
    void postRegisterDevice(bool retried);
    void getDevices(bool retried);
    void deleteDevice(const QString &deviceId, bool retried);
    void getPendingCommands(bool retried);
    void patchCommand(const QString &commandId, bool success, const QString &error, bool retried);

    CloudHttp *m_http;
    QUrl m_configurationUrl;
    QString m_platform;
    QString m_deviceLabel;
    Clock *m_clock;
    std::unique_ptr<QSettings> m_ownedStore;
    QSettings *m_store;
    QString m_baseUrl;
    QString m_anonKey;
    QString m_configProblem;
    QList<std::function<void(bool)>> m_configWaiters;
    CloudSession m_session;
    bool m_legacyPurgeDone = false;
};
