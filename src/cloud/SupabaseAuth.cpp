/*
 * Holds this computer's session with the Supabase authentication and REST endpoints. It fetches
 * the backend configuration, signs in, up and out, refreshes tokens, persists the session and
 * sends authorised requests for the other cloud clients. Every authorised request runs as a chain:
 * wait for any keyring restore, ensure the configuration, refresh when the token is stale, send,
 * and on a single 401 refresh and resend. Most steps compare m_generation, which each sign-in,
 * sign-out and session end bumps, so replies meant for an ended session are dropped. The
 * configuration fetch and the token refresh are shared: callers that arrive while one is in flight
 * queue as waiters and all get its single answer. The session is kept through CloudSession in the
 * settings store. Tokens move to the SecretStore keyring when one is usable, and the file keeps
 * them until the keyring confirms the write.
 */
#include "cloud/SupabaseAuth.h"

#include "cloud/CloudJson.h"
#include "platform/SecretStore.h"
#include "state/Clock.h"
#include "state/SettingsStore.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSettings>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>
#include <algorithm>
#include <utility>

// QT_TRANSLATE_NOOP only marks the English text for the translation tools. The text is looked up
// through translated() when a message is shown.
const QString SupabaseAuth::kUnreachable =
    QString::fromUtf8(QT_TRANSLATE_NOOP("SupabaseAuth", "Couldn't reach the Glarewell service."));
const QString SupabaseAuth::kExpiredHyphen =
    QString::fromUtf8(QT_TRANSLATE_NOOP("SupabaseAuth", "Session expired - please sign in again."));
const QString SupabaseAuth::kExpiredDash =
    QString::fromUtf8(QT_TRANSLATE_NOOP("SupabaseAuth", "Session expired — please sign in again."));
const QString SupabaseAuth::kSessionEnded = QString::fromUtf8(QT_TRANSLATE_NOOP(
    "SupabaseAuth", "Signed out: the Glarewell service ended your session. Sign in again to keep syncing."));

const QString SupabaseAuth::kTokensMissing = QString::fromUtf8(QT_TRANSLATE_NOOP(
    "SupabaseAuth", "Signed out: your sign-in was no longer in the desktop's keyring. Sign in again to keep syncing."));
const QString SupabaseAuth::kKeyringUnavailable = QString::fromUtf8(QT_TRANSLATE_NOOP(
    "SupabaseAuth",
    "Not signed in: the desktop's keyring did not answer. Unlock it and restart Glarewell, or sign in again."));
const QString SupabaseAuth::kSecretKey = QStringLiteral("cloud-session");

namespace {

const QString kSignInUnreachable = QString::fromUtf8(
    QT_TRANSLATE_NOOP("SupabaseAuth", "Couldn't reach the Glarewell service. Check your connection and try again."));
const QString kNoService =
    QString::fromUtf8(QT_TRANSLATE_NOOP("SupabaseAuth", "This copy of Glarewell has no cloud service configured."));
const QString kInsecureAddress = QString::fromUtf8(
    QT_TRANSLATE_NOOP("SupabaseAuth", "The Glarewell service address %1 does not use HTTPS, so it is not used."));

// The fixed messages above stay English (tests and callers hold them); they are translated where they leave.
QString translated(const QString &source)
{
    // The English text itself is the lookup key, so it must match the marked source exactly.
    return QCoreApplication::translate("SupabaseAuth", source.toUtf8().constData());
}

// Used when expires_in is missing or not a number.
constexpr qint64 kDefaultTokenLifetimeSeconds = 3600;
// One year of 366 days, in seconds.
constexpr qint64 kLongestTokenLifetimeSeconds = 366 * 24 * 3600;
// A token within one minute of its expiry counts as stale and is refreshed before it is used.
constexpr qint64 kFreshnessMarginMs = 60000;

bool containsText(const QString &text, const char *needle)
{
    // The match ignores case, so a server text in any capitalisation still selects the friendly
    // message.
    return text.contains(QLatin1String(needle), Qt::CaseInsensitive);
}

QString emailName(const QString &email)
{
    const qsizetype at = email.indexOf(QLatin1Char('@'));
    // The text before the first '@'. Text without an '@' is returned whole.
    return at < 0 ? email : email.left(at);
}

// The authentication API answers a refresh token it no longer honours (revoked, used up, unknown) with 400 or
// 401; anything else (no answer, a server error, rate limiting, a proxy in the way) may pass and is tried again.
bool refreshRefused(const CloudReply &reply)
{
    return reply.status == 400 || reply.status == 401;
}

} // namespace

// With no clock given, the system clock is used. With no store given, one is opened here and owned
// through m_ownedStore. m_store points at whichever store is in use.
SupabaseAuth::SupabaseAuth(QNetworkAccessManager *network, const QUrl &configurationUrl, QObject *parent, Clock *clock,
                           QSettings *store, SecretStore *secrets)
    : QObject(parent), m_http(new CloudHttp(network, this)), m_configurationUrl(configurationUrl),
      m_clock(clock ? clock : &Clock::system()),
      m_ownedStore(store ? nullptr : std::unique_ptr<QSettings>(SettingsStore::open())),
      m_store(store ? store : m_ownedStore.get()), m_secrets(secrets)
{
    // Only a store this object opened itself is restricted, and only when it is a file.
    if (m_ownedStore && SettingsStore::isFileStore(*m_store)) {
        // The tokens go into it: private to its owner before anything is written.
        SettingsStore::restrictToOwner(m_store->fileName());
    }
    // This may start an asynchronous keyring read. While it runs, isSignedIn is true and
    // authorised requests queue behind it.
    loadSession();
}

SupabaseAuth::~SupabaseAuth() = default;

bool SupabaseAuth::isSignedIn() const
{
    // A restore in progress counts as signed in, so calls made during it wait in whenRestored
    // instead of being refused.
    return m_restoring || !m_session.accessToken.isEmpty() || !m_session.refreshToken.isEmpty();
}

bool SupabaseAuth::configValid() const
{
    return !m_baseUrl.isEmpty() && !m_anonKey.isEmpty();
}

bool SupabaseAuth::tokenFresh() const
{
    // expiresAt 0 means no known expiry and is never fresh. A token issued for 3600 s stays fresh
    // for 59 minutes.
    return m_session.expiresAt > 0 && nowMs() < m_session.expiresAt - kFreshnessMarginMs;
}

qint64 SupabaseAuth::nowMs() const
{
    return m_clock->now().toMSecsSinceEpoch();
}

void SupabaseAuth::nextGeneration()
{
    // Any callback that captured the old number and checks it now does nothing, which is how
    // in-flight replies of an ended session are dropped.
    ++m_generation;
    // Waiters of a refresh sent for the previous session belong to it: they are dropped with it.
    m_refreshWaiters.clear();
    // Queued waiters are discarded without ever being called.
    m_restoreWaiters.clear();
    m_restoring = false;
}

// A new session starts from the account's own copy: nothing an earlier session (perhaps of another account)
// left in the store carries over.
void SupabaseAuth::beginSession()
{
    nextGeneration();
    // The stored session of whoever was signed in before is wiped. The device id is passed along
    // so it survives.
    CloudSession::clearStored(*m_store, m_session.deviceId);
    m_session.tokensInSecretStore = false;
}

bool SupabaseAuth::keyringUsable() const
{
    return m_secrets && m_secrets->isAvailable();
}

void SupabaseAuth::whenRestored(const std::function<void()> &then)
{
    // When no restore is running, `then` runs at once, inside the caller's call.
    if (m_restoring) {
        m_restoreWaiters.append(then);
    } else {
        then();
    }
}

void SupabaseAuth::restoreTokens()
{
    m_restoring = true;
    // The keyring may answer after this object is gone. The expired weak pointer then keeps the
    // callback from touching it, and the generation check keeps it from touching a newer session.
    const std::weak_ptr<int> alive = m_alive;
    const quint64 generation = m_generation;
    m_secrets->read(kSecretKey, [this, alive, generation](SecretStore::Status status, const QByteArray &secret) {
        if (!alive.expired() && generation == m_generation) {
            finishRestore(static_cast<int>(status), secret);
        }
    });
}

void SupabaseAuth::finishRestore(int status, const QByteArray &secret)
{
    m_restoring = false;
    // The waiters are taken out before anything else. On the failure paths below they are never
    // called.
    const QList<std::function<void()>> waiters = std::exchange(m_restoreWaiters, {});
    // An Ok status with an unreadable secret is handled like a missing entry.
    if (status == static_cast<int>(SecretStore::Status::Ok) && m_session.takeTokenSecret(secret)) {
        for (const auto &waiter : waiters) {
            waiter();
        }
        return;
    }
    if (status == static_cast<int>(SecretStore::Status::Unavailable)) {
        // The keyring may answer at the next start (unlocked, running again): the stored session stays, but
        // this run goes on signed out.
        nextGeneration();
        emit signedOut();
        emit sessionEnded(translated(kKeyringUnavailable));
        return;
    }
    // Any other status, or a secret that does not parse, clears the stored session as well and
    // tells the user the sign-in was no longer in the keyring.
    endSession(kTokensMissing);
}

// ---- Configuration -------------------------------------------------------------------------------------------------

void SupabaseAuth::failConfiguration(const std::function<void(bool)> &callback, const QString &problem)
{
    // Kept so that unreachableMessage can later give this reason in place of the generic text.
    m_configProblem = problem;
    // Like a request that failed: the outcome arrives from the event loop, never inside the caller's call.
    QTimer::singleShot(0, this, [callback] { callback(false); });
}

void SupabaseAuth::ensureConfig(const std::function<void(bool)> &callback)
{
    // Once the URL and key are known, the callback runs synchronously without another fetch.
    if (configValid()) {
        callback(true);
        return;
    }
    if (m_configurationUrl.isEmpty()) {
        failConfiguration(callback, translated(kNoService));
        return;
    }
    // A configuration address that is not secure is refused before any request is made.
    if (!CloudHttp::isSecureUrl(m_configurationUrl)) {
        failConfiguration(callback, translated(kInsecureAddress).arg(m_configurationUrl.toDisplayString()));
        return;
    }
    // Callers that arrive while the configuration is on its way wait for the same answer.
    m_configWaiters.append(callback);
    // Only the first waiter sends the request. Later callers just join the list.
    if (m_configWaiters.size() > 1) {
        return;
    }
    QNetworkRequest request(m_configurationUrl);
    // Asks that no cache answer with an older configuration.
    request.setRawHeader("Cache-Control", "no-store");
    m_http->send("GET", request, QByteArray(), [this](const CloudReply &reply) {
        // The list is emptied before the callbacks run, so a callback that calls ensureConfig
        // again starts a new fetch instead of joining a finished one.
        const QList<std::function<void(bool)>> waiters = std::exchange(m_configWaiters, {});
        const bool ok = takeConfiguration(reply);
        for (const auto &waiter : waiters) {
            waiter(ok);
        }
    });
}

SupabaseAuth::Configuration SupabaseAuth::parseConfiguration(const QByteArray &body)
{
    const QJsonObject config = CloudJson::parseObject(body);
    Configuration parsed;
    parsed.baseUrl = CloudJson::stringMember(config, QStringLiteral("supabase_url")).trimmed();
    while (parsed.baseUrl.endsWith(QLatin1Char('/'))) {
        parsed.baseUrl.chop(1);
    }
    parsed.anonKey = CloudJson::stringMember(config, QStringLiteral("supabase_anon_key"));
    // An empty address is not flagged as insecure. It just leaves configValid false.
    parsed.insecure = !parsed.baseUrl.isEmpty() && !CloudHttp::isSecureUrl(QUrl(parsed.baseUrl));
    return parsed;
}

bool SupabaseAuth::takeConfiguration(const CloudReply &reply)
{
    const Configuration config = parseConfiguration(reply.body);
    if (config.insecure) {
        // Tokens must never travel in the clear: a backend without HTTPS is refused outright.
        m_baseUrl.clear();
        m_anonKey.clear();
        m_configProblem = translated(kInsecureAddress).arg(config.baseUrl);
        return false;
    }
    m_baseUrl = config.baseUrl;
    m_anonKey = config.anonKey;
    m_configProblem.clear();
    // The values are kept even from a failed reply. Only the return value reflects the reply's
    // status.
    return reply.succeeded() && configValid();
}

QString SupabaseAuth::unreachableMessage(const QString &fallback) const
{
    // A recorded configuration problem is always shown in place of the fallback text.
    return m_configProblem.isEmpty() ? translated(fallback) : m_configProblem;
}

// ---- Requests ------------------------------------------------------------------------------------------------------

QNetworkRequest SupabaseAuth::backendRequest(const QString &path, const Query &query, bool authorized,
                                             const QByteArray &prefer) const
{
    // m_baseUrl already has no trailing slash, and the path starts with one.
    QUrl url(m_baseUrl + path);
    if (!query.isEmpty()) {
        QUrlQuery items;
        for (const auto &item : query) {
            items.addQueryItem(item.first, item.second);
        }
        url.setQuery(items);
    }
    QNetworkRequest request(url);
    // The anon key goes on every request. The user's bearer token is added only when `authorized`
    // is set.
    request.setRawHeader("apikey", m_anonKey.toUtf8());
    if (authorized) {
        // The token is read when the request is built, so a resend after a refresh carries the new
        // one.
        request.setRawHeader("Authorization", QStringLiteral("Bearer %1").arg(m_session.accessToken).toUtf8());
    }
    if (!prefer.isEmpty()) {
        request.setRawHeader("Prefer", prefer);
    }
    return request;
}

void SupabaseAuth::sendJson(const QByteArray &method, const QNetworkRequest &request, const QJsonObject &body,
                            const CloudHttp::Handler &handler)
{
    QNetworkRequest withType(request);
    withType.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    m_http->send(method, withType, QJsonDocument(body).toJson(QJsonDocument::Compact), handler);
}

void SupabaseAuth::authorised(const QByteArray &method, const QString &path, const Query &query,
                              const QByteArray &prefer, const QByteArray &jsonBody, const Failure &failure,
                              const CloudHttp::Handler &handler)
{
    // The generation is captured at call time. A request queued before a sign-out is dropped
    // silently, and neither its handler nor its failure runs.
    const quint64 generation = m_generation;
    whenRestored([=] {
        ensureConfig([=](bool ok) {
            if (generation != m_generation) {
                return;
            }
            if (!ok) {
                failure(unreachableMessage());
                return;
            }
            // A fresh token is used right away. A stale or unknown one is refreshed first.
            if (tokenFresh()) {
                attempt(method, path, query, prefer, jsonBody, failure, handler, false);
                return;
            }
            refreshToken([=](bool refreshed) {
                if (refreshed) {
                    attempt(method, path, query, prefer, jsonBody, failure, handler, false);
                } else {
                    // expiredBefore is the text for a session found expired before anything was
                    // sent.
                    failure(refreshFailureMessage(failure.expiredBefore));
                }
            });
        });
    });
}

// A refresh that never reached the service (no connection, a server error) is no expired session: the user
// is told the service could not be reached, and the session is kept for the next try.
QString SupabaseAuth::refreshFailureMessage(const QString &expired) const
{
    // m_refreshUnreached is set only while refreshToken runs its waiters, so this tells the two
    // cases apart only inside those callbacks.
    return m_refreshUnreached ? unreachableMessage() : translated(expired);
}

void SupabaseAuth::attempt(const QByteArray &method, const QString &path, const Query &query, const QByteArray &prefer,
                           const QByteArray &jsonBody, const Failure &failure, const CloudHttp::Handler &handler,
                           bool retried)
{
    // Captured again for the reply, since the session may end while the request is on its way.
    const quint64 generation = m_generation;
    QNetworkRequest request = backendRequest(path, query, true, prefer);
    if (!jsonBody.isEmpty()) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    }
    m_http->send(method, request, jsonBody, [=](const CloudReply &reply) {
        if (generation != m_generation) {
            return; // the session that asked has ended
        }
        // `retried` allows one refresh and resend per request. A second 401 goes to the handler
        // like any other reply.
        if (reply.status == 401 && !retried) {
            refreshToken([=](bool refreshed) {
                if (refreshed) {
                    attempt(method, path, query, prefer, jsonBody, failure, handler, true);
                } else {
                    // expiredAfter is the text for a token the server rejected even though it
                    // looked fresh.
                    failure(refreshFailureMessage(failure.expiredAfter));
                }
            });
            return;
        }
        handler(reply);
    });
}

// ---- Authentication ------------------------------------------------------------------------------------------------

QString SupabaseAuth::friendlyAuthError(int status, const QJsonObject &body)
{
    // msg is preferred, and error_description is the fallback. The checks below go in order, so
    // "not confirmed" wins over a 429 status, and a 429 wins over the server's own text.
    const QString code = CloudJson::stringMember(body, QStringLiteral("error_code"));
    QString text = CloudJson::stringMember(body, QStringLiteral("msg"));
    if (text.isEmpty()) {
        text = CloudJson::stringMember(body, QStringLiteral("error_description"));
    }
    if (code == QLatin1String("email_not_confirmed") || containsText(text, "not confirmed")) {
        return tr("Verify your email first — open the link we emailed you, then sign in.");
    }
    if (code == QLatin1String("invalid_credentials") || containsText(text, "Invalid login credentials")) {
        return tr("Incorrect email or password.");
    }
    if (code == QLatin1String("over_email_send_rate_limit") || status == 429) {
        return tr("Too many attempts. Please wait a moment and try again.");
    }
    if (containsText(text, "already registered")) {
        return tr("That email is already registered. Sign in instead.");
    }
    if (code == QLatin1String("weak_password")) {
        // For a weak password the server's own text, which may name the rule, is shown when there
        // is one.
        return text.isEmpty() ? tr("Choose a stronger password and try again.") : text;
    }
    if (!text.isEmpty()) {
        return text;
    }
    // Example: a 502 reply with no readable body gives "Sign-in failed (502).".
    return tr("Sign-in failed (%1).").arg(status);
}

void SupabaseAuth::signIn(const QString &email, const QString &password)
{
    ensureConfig([this, email, password](bool ok) {
        if (!ok) {
            emit authFailed(unreachableMessage(kSignInUnreachable));
            return;
        }
        const QJsonObject body{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
        sendJson("POST", backendRequest(QStringLiteral("/auth/v1/token"), {{"grant_type", "password"}}, false), body,
                 [this](const CloudReply &reply) {
                     const QJsonObject answer = CloudJson::parseObject(reply.body);
                     // Success needs both a 2xx reply and an access token. Anything else goes
                     // through friendlyAuthError.
                     if (reply.succeeded() && answer.contains(QStringLiteral("access_token"))) {
                         // beginSession runs before storeSession, so the earlier stored session is
                         // wiped before the new tokens are saved over it.
                         beginSession();
                         storeSession(answer);
                         saveSession();
                         emit signedIn(m_session.email);
                     } else {
                         emit authFailed(friendlyAuthError(reply.status, answer));
                     }
                 });
    });
}

void SupabaseAuth::signUp(const QString &name, const QString &email, const QString &password)
{
    ensureConfig([this, name, email, password](bool ok) {
        if (!ok) {
            emit authFailed(unreachableMessage(kSignInUnreachable));
            return;
        }
        const QJsonObject body{{QStringLiteral("email"), email},
                               {QStringLiteral("password"), password},
                               {QStringLiteral("data"), QJsonObject{{QStringLiteral("name"), name}}}};
        sendJson("POST", backendRequest(QStringLiteral("/auth/v1/signup"), {}, false), body,
                 [this, email](const CloudReply &reply) {
                     const QJsonObject answer = CloudJson::parseObject(reply.body);
                     // Three outcomes: an error, a session at once, or an account that waits for
                     // email confirmation and comes back without tokens.
                     if (!reply.succeeded()) {
                         emit authFailed(friendlyAuthError(reply.status, answer));
                     } else if (answer.contains(QStringLiteral("access_token"))) {
                         beginSession();
                         storeSession(answer);
                         // Without a name in the returned metadata, the part of the email before
                         // '@' is used.
                         if (m_session.displayName.isEmpty()) {
                             m_session.displayName = emailName(email);
                         }
                         saveSession();
                         emit signedIn(m_session.email);
                     } else if (answer.contains(QStringLiteral("user")) || answer.contains(QStringLiteral("id")) ||
                                answer.contains(QStringLiteral("confirmation_sent_at"))) {
                         emit registrationPending(email);
                     } else {
                         emit authFailed(friendlyAuthError(reply.status, answer));
                     }
                 });
    });
}

void SupabaseAuth::signOut()
{
    // This has to run before clearSession, because it reads the tokens that clearSession wipes.
    // The requests it starts already hold them.
    endServerSession();
    clearSession();
    emit signedOut();
}

void SupabaseAuth::endSession(const QString &reason)
{
    clearSession();
    emit signedOut();
    // Unlike signOut, nothing is sent to the server. The user gets a reason through sessionEnded.
    emit sessionEnded(translated(reason));
}

// Without this the refresh token would stay valid on the server after sign-out, and a copy of it usable. An
// access token that is about to expire could not prove the request, so such a session is renewed first.
void SupabaseAuth::endServerSession()
{
    // With no configuration or no session, there is nothing to end on the server.
    if (!configValid() || !isSignedIn()) {
        return;
    }
    const auto logout = [this](const QString &accessToken) {
        // This computer's session only: the account's other computers and phones stay signed in.
        QNetworkRequest request = backendRequest(QStringLiteral("/auth/v1/logout"), {{"scope", "local"}}, false);
        request.setRawHeader("Authorization", QStringLiteral("Bearer %1").arg(accessToken).toUtf8());
        // The reply is ignored: the local sign-out goes ahead either way.
        m_http->send("POST", request, QByteArray(), [](const CloudReply &) {});
    };
    // A fresh access token can end the session directly.
    if (tokenFresh() && !m_session.accessToken.isEmpty()) {
        logout(m_session.accessToken);
        return;
    }
    if (m_session.refreshToken.isEmpty()) {
        return;
    }
    const QJsonObject body{{QStringLiteral("refresh_token"), m_session.refreshToken}};
    // Otherwise the refresh token is traded for a new access token only to send the logout. The
    // new tokens are not stored.
    sendJson("POST", backendRequest(QStringLiteral("/auth/v1/token"), {{"grant_type", "refresh_token"}}, false), body,
             [logout](const CloudReply &reply) {
                 const QString access =
                     CloudJson::stringMember(CloudJson::parseObject(reply.body), QStringLiteral("access_token"));
                 if (reply.succeeded() && !access.isEmpty()) {
                     logout(access);
                 }
             });
}

void SupabaseAuth::refreshToken(const std::function<void(bool)> &callback)
{
    // Without a refresh token, the callback runs at once with false, inside the caller's call.
    if (m_session.refreshToken.isEmpty()) {
        callback(false);
        return;
    }
    m_refreshWaiters.append(callback);
    if (m_refreshWaiters.size() > 1) {
        return; // one refresh is on its way: its answer serves this caller too
    }
    const quint64 generation = m_generation;
    const QJsonObject body{{QStringLiteral("refresh_token"), m_session.refreshToken}};
    sendJson("POST", backendRequest(QStringLiteral("/auth/v1/token"), {{"grant_type", "refresh_token"}}, false), body,
             [this, generation](const CloudReply &reply) {
                 // nextGeneration has already discarded the waiters of the old session, so none
                 // are left to answer.
                 if (generation != m_generation) {
                     return; // signed out (and perhaps in again) meanwhile: these tokens belong to nobody
                 }
                 const QList<std::function<void(bool)>> waiters = std::exchange(m_refreshWaiters, {});
                 const QJsonObject answer = CloudJson::parseObject(reply.body);
                 if (reply.succeeded() && answer.contains(QStringLiteral("access_token"))) {
                     // The refresh token is replaced by the one in the answer and saved before the
                     // waiters resend.
                     storeSession(answer);
                     saveSession();
                     for (const auto &waiter : waiters) {
                         waiter(true);
                     }
                 } else if (refreshRefused(reply)) {
                     // The server refused the token, so the session is cleared. The taken waiters
                     // are not called, and their requests end there.
                     endSession(kSessionEnded);
                 } else {
                     // Status 0 (no reply) or 500 and above makes waiters report the service as
                     // unreachable and keeps the session. Example: 503 gives the unreachable text,
                     // while 429 gives the expired text.
                     m_refreshUnreached = reply.status == 0 || reply.status >= 500;
                     for (const auto &waiter : waiters) {
                         waiter(false);
                     }
                     // Reset right after the waiters ran, so it never leaks into a later message.
                     m_refreshUnreached = false;
                 }
             });
}

void SupabaseAuth::fetchUserProfile()
{
    if (!isSignedIn()) {
        return;
    }
    // Refreshed once when the token is stale, then asked for at once: a token that is short-lived from the
    // start would otherwise be refreshed again and again.
    authorised("GET", QStringLiteral("/auth/v1/user"), {}, QByteArray(), QByteArray(), Failure(),
               [this](const CloudReply &reply) {
                   // A failed profile read changes nothing and emits nothing.
                   if (!reply.succeeded()) {
                       return;
                   }
                   const QJsonObject user = CloudJson::parseObject(reply.body);
                   const QString mail = CloudJson::stringMember(user, QStringLiteral("email"));
                   if (!mail.isEmpty()) {
                       // A missing email in the answer keeps the one already known.
                       m_session.email = mail;
                   }
                   storeUserMetadata(user);
                   saveSession();
                   emit profileUpdated();
               });
}

void SupabaseAuth::storeSession(const QJsonObject &tokenResponse)
{
    m_session.accessToken = CloudJson::stringMember(tokenResponse, QStringLiteral("access_token"));
    // An answer without refresh_token leaves it empty, after which refreshToken fails at once.
    m_session.refreshToken = CloudJson::stringMember(tokenResponse, QStringLiteral("refresh_token"));
    const QJsonValue lifetime = tokenResponse.value(QStringLiteral("expires_in"));
    // A lifetime past a year (or below nothing) is not a token's: bounded, so that the time in milliseconds cannot
    // overflow and a negative one means "refresh now".
    const qint64 seconds = std::clamp<qint64>(lifetime.isDouble() ? lifetime.toInteger(kDefaultTokenLifetimeSeconds)
                                                                  : kDefaultTokenLifetimeSeconds,
                                              0, kLongestTokenLifetimeSeconds);
    m_session.expiresAt = nowMs() + seconds * 1000;
    const QJsonObject user = tokenResponse.value(QStringLiteral("user")).toObject();
    const QString mail = CloudJson::stringMember(user, QStringLiteral("email"));
    if (!mail.isEmpty()) {
        m_session.email = mail;
    }
    storeUserMetadata(user);
}

void SupabaseAuth::storeUserMetadata(const QJsonObject &user)
{
    const QJsonObject metadata = user.value(QStringLiteral("user_metadata")).toObject();
    // An empty or blank name keeps the display name already held.
    const QString name = CloudJson::stringMember(metadata, QStringLiteral("name")).trimmed();
    if (!name.isEmpty()) {
        m_session.displayName = name;
    }
    // The first non-empty of these keys wins, checked in this order.
    for (const char *key : {"avatar_url", "picture", "photoUrl", "photo_url"}) {
        const QString url = CloudJson::stringMember(metadata, QLatin1String(key)).trimmed();
        if (!url.isEmpty()) {
            m_session.avatarUrl = url;
            break;
        }
    }
}

void SupabaseAuth::saveSession()
{
    // With no usable keyring, the tokens are kept in the settings file.
    if (!keyringUsable()) {
        m_session.tokensInSecretStore = false;
        m_session.save(*m_store);
        return;
    }
    // The tokens stay in the file until the keyring has them: a refresh token rotated while the program quits
    // must not be lost between the two.
    m_session.tokensInSecretStore = false;
    m_session.save(*m_store);
    const std::weak_ptr<int> alive = m_alive;
    const quint64 generation = m_generation;
    m_secrets->write(kSecretKey, m_session.tokenSecret(), [this, alive, generation](SecretStore::Status status) {
        if (alive.expired() || generation != m_generation) {
            return; // gone, or signed out meanwhile (the entry is being removed)
        }
        // Only an Ok write sets the marker. A failed write leaves the tokens in the file.
        m_session.tokensInSecretStore = status == SecretStore::Status::Ok;
        m_session.save(*m_store);
    });
}

void SupabaseAuth::loadSession()
{
    m_session = CloudSession::load(*m_store);
    // The marker says the tokens are in the keyring, so they are read from there.
    if (m_session.tokensInSecretStore) {
        if (keyringUsable()) {
            restoreTokens();
        } else {
            // Only the in-memory copy is changed, so a later start with the keyring back still
            // looks there.
            m_session.tokensInSecretStore = false; // nowhere to look this time; the file keeps the marker
        }
    } else if (keyringUsable() && (!m_session.accessToken.isEmpty() || !m_session.refreshToken.isEmpty())) {
        // Tokens found in the file while a keyring is usable are moved into the keyring.
        saveSession(); // tokens in the file, from an earlier version or a keyring that did not answer: moved
    }
}

void SupabaseAuth::clearSession()
{
    // The generation is bumped first, so every reply still in flight for the old session is
    // dropped.
    nextGeneration();
    if (keyringUsable()) {
        // An empty callback: the result of the removal is not awaited.
        m_secrets->remove(kSecretKey, {});
    }
    const QString deviceId = m_session.deviceId;
    m_session = CloudSession();
    // The device id outlives sign-outs. Everything else is reset to an empty session.
    m_session.deviceId = deviceId;
    CloudSession::clearStored(*m_store, deviceId);
}

void SupabaseAuth::ensureDeviceId()
{
    if (!m_session.deviceId.isEmpty()) {
        return;
    }
    // Created once, on first need, and saved at once. clearSession keeps it afterwards.
    m_session.deviceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    CloudSession::saveDeviceId(*m_store, m_session.deviceId);
}
