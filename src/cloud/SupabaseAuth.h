#pragma once

#include "cloud/CloudHttp.h"
#include "cloud/CloudSession.h"

#include <QJsonObject>
#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>

class Clock;
class QNetworkAccessManager;
class SecretStore;
class QSettings;

// The cloud account's configuration and session: the backend's address and key (from the configuration
// endpoint), sign-in, sign-up and sign-out, the tokens and their refresh, and the authorised request that every
// data client sends through.
//
// Sessions are numbered: a sign-in starts a new one and a sign-out (or a session the server refused to renew)
// ends it. A reply that arrives for an earlier session changes nothing and reaches nobody, so a late poll or a
// late refresh can neither run commands nor overwrite the tokens of the next sign-in.
//
// The tokens are kept in the desktop's keyring where one answers, and in the owner-only settings file otherwise;
// tokens found in the file are moved to the keyring at start. Until the keyring has given them back at start,
// the session counts as signed in and its requests wait.
//
// Tokens travel only over HTTPS (or plain HTTP to this computer's loopback address, for tests and local
// development), and authorised requests follow redirects only within the backend's own origin.
class SupabaseAuth : public QObject {
    Q_OBJECT

public:
    using Query = QList<QPair<QString, QString>>;

    // How an authorised operation fails before or around its request: `report` receives the message (null for
    // the operations that fail silently); the two texts are used when the token cannot be refreshed before the
    // request and after a 401 reply.
    struct Failure {
        std::function<void(const QString &)> report;
        QString expiredBefore;
        QString expiredAfter;
        void operator()(const QString &message) const
        {
            if (report) {
                report(message);
            }
        }
    };

    static const QString kUnreachable;
    static const QString kExpiredHyphen;
    static const QString kExpiredDash;
    static const QString kSessionEnded;
    static const QString kTokensMissing;
    static const QString kKeyringUnavailable;
    // The keyring entry that holds the two tokens.
    static const QString kSecretKey;

    // `secrets` (may be null: the settings file only) must outlive the client.
    SupabaseAuth(QNetworkAccessManager *network, const QUrl &configurationUrl, QObject *parent, Clock *clock,
                 QSettings *store, SecretStore *secrets = nullptr);
    ~SupabaseAuth() override;

    bool isSignedIn() const;
    // The tokens are still on their way from the keyring.
    bool isRestoring() const { return m_restoring; }
    bool configValid() const;
    bool tokenFresh() const;
    // Which session is current; every sign-in and sign-out moves it on.
    quint64 generation() const { return m_generation; }

    const CloudSession &session() const { return m_session; }
    QString baseUrl() const { return m_baseUrl; }
    QString configProblem() const { return m_configProblem; }
    CloudHttp &http() { return *m_http; }
    QSettings &store() { return *m_store; }
    Clock &clock() const { return *m_clock; }
    qint64 nowMs() const;
    // The message for an operation that could not reach the service.
    QString unreachableMessage(const QString &fallback = kUnreachable) const;

    void signIn(const QString &email, const QString &password);
    void signUp(const QString &name, const QString &email, const QString &password);
    // Ends the session here at once and asks the server to end it too (the answer is not awaited).
    void signOut();
    void fetchUserProfile();

    void ensureConfig(const std::function<void(bool)> &callback);
    // One refresh at a time: callers that arrive while one is on its way wait for its answer. A refresh token
    // the server refuses ends the session (see sessionEnded); its waiters are then not called at all.
    void refreshToken(const std::function<void(bool)> &callback);
    void storeSession(const QJsonObject &tokenResponse);
    void storeUserMetadata(const QJsonObject &user);
    void saveSession();
    void loadSession();
    void clearSession();
    void ensureDeviceId();
    static QString friendlyAuthError(int status, const QJsonObject &body);
    // What a reply of the configuration endpoint names: the backend's address (without trailing '/') and its key;
    // `insecure` when the address is set but does not use HTTPS.
    struct Configuration {
        QString baseUrl;
        QString anonKey;
        bool insecure = false;
    };
    static Configuration parseConfiguration(const QByteArray &body);

    QNetworkRequest backendRequest(const QString &path, const Query &query, bool authorized,
                                   const QByteArray &prefer = QByteArray()) const;
    // An authorised data request: the configuration, a fresh token (refreshed first when stale), the request,
    // and after a 401 one refresh and one repeat with the new token. `handler` receives the final reply, and
    // `failure` the configuration and refresh failures, only while the session that asked is still current.
    void authorised(const QByteArray &method, const QString &path, const Query &query, const QByteArray &prefer,
                    const QByteArray &jsonBody, const Failure &failure, const CloudHttp::Handler &handler);

signals:
    void signedIn(const QString &email);
    void profileUpdated();
    void authFailed(const QString &message);
    void registrationPending(const QString &email);
    void signedOut();
    // The server refused to renew the session: it has ended here (tokens cleared, device id kept) after
    // signedOut; `reason` says why, for the status line.
    void sessionEnded(const QString &reason);

private:
    void failConfiguration(const std::function<void(bool)> &callback, const QString &problem);
    bool takeConfiguration(const CloudReply &reply);
    void sendJson(const QByteArray &method, const QNetworkRequest &request, const QJsonObject &body,
                  const CloudHttp::Handler &handler);
    void attempt(const QByteArray &method, const QString &path, const Query &query, const QByteArray &prefer,
                 const QByteArray &jsonBody, const Failure &failure, const CloudHttp::Handler &handler, bool retried);
    // Starts a new session (after a sign-in) or marks the end of one: earlier replies are dropped from now on.
    void nextGeneration();
    void beginSession();
    QString refreshFailureMessage(const QString &expired) const;
    // Runs `then` now, or once the keyring has given the tokens back.
    void whenRestored(const std::function<void()> &then);
    void restoreTokens();
    void finishRestore(int status, const QByteArray &secret);
    bool keyringUsable() const;
    void endSession(const QString &reason);
    void endServerSession();

    CloudHttp *m_http;
    QUrl m_configurationUrl;
    Clock *m_clock;
    std::unique_ptr<QSettings> m_ownedStore;
    QSettings *m_store;
    QString m_baseUrl;
    QString m_anonKey;
    QString m_configProblem;
    QList<std::function<void(bool)>> m_configWaiters;
    QList<std::function<void(bool)>> m_refreshWaiters;
    SecretStore *m_secrets;
    bool m_restoring = false;
    QList<std::function<void()>> m_restoreWaiters;
    CloudSession m_session;
    quint64 m_generation = 1;
    bool m_refreshUnreached = false; // set while the waiters of a refresh that reached nobody are told
    // Keyring answers may outlive this object: they look at this first.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
