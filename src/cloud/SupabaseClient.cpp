#include "cloud/SupabaseClient.h"

#include "cloud/CloudJson.h"
#include "state/Clock.h"
#include "state/SettingsStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>
#include <algorithm>
#include <utility>

namespace {

const QString kUnreachable = QStringLiteral("Couldn't reach the Glarewell service.");
const QString kSignInUnreachable =
    QStringLiteral("Couldn't reach the Glarewell service. Check your connection and try again.");
const QString kExpiredHyphen = QStringLiteral("Session expired - please sign in again.");
const QString kExpiredDash = QStringLiteral("Session expired — please sign in again.");
const QString kNoService = QStringLiteral("This copy of Glarewell has no cloud service configured.");
const QString kInsecureAddress =
    QStringLiteral("The Glarewell service address %1 does not use HTTPS, so it is not used.");

constexpr qint64 kDefaultTokenLifetimeSeconds = 3600;
constexpr qint64 kFreshnessMarginMs = 60000;

bool containsText(const QString &text, const char *needle)
{
    return text.contains(QLatin1String(needle), Qt::CaseInsensitive);
}

QString emailName(const QString &email)
{
    const qsizetype at = email.indexOf(QLatin1Char('@'));
    return at < 0 ? email : email.left(at);
}

} // namespace

SupabaseClient::SupabaseClient(QNetworkAccessManager *network, const QUrl &configurationUrl, const QString &platform,
                               const QString &deviceLabel, QObject *parent, Clock *clock, QSettings *store)
    : QObject(parent), m_http(new CloudHttp(network, this)), m_configurationUrl(configurationUrl), m_platform(platform),
      m_deviceLabel(deviceLabel), m_clock(clock ? clock : &Clock::system()),
      m_ownedStore(store ? nullptr
                         : std::make_unique<QSettings>(SettingsStore::organisation(), SettingsStore::application())),
      m_store(store ? store : m_ownedStore.get())
{
    if (m_ownedStore) {
        // The tokens go into it: private to its owner before anything is written.
        SettingsStore::restrictToOwner(m_store->fileName());
    }
    loadSession();
    ensureConfig([this](bool ok) {
        if (ok && isSignedIn()) {
            fetchUserProfile();
        }
    });
}

SupabaseClient::~SupabaseClient() = default;

// ---- State ---------------------------------------------------------------------------------------------------------

bool SupabaseClient::isSignedIn() const
{
    return !m_session.accessToken.isEmpty() || !m_session.refreshToken.isEmpty();
}

bool SupabaseClient::configValid() const
{
    return !m_baseUrl.isEmpty() && !m_anonKey.isEmpty();
}

bool SupabaseClient::tokenFresh() const
{
    return m_session.expiresAt > 0 && nowMs() < m_session.expiresAt - kFreshnessMarginMs;
}

qint64 SupabaseClient::nowMs() const
{
    return m_clock->now().toMSecsSinceEpoch();
}

// ---- Configuration -------------------------------------------------------------------------------------------------

void SupabaseClient::failConfiguration(const std::function<void(bool)> &callback, const QString &problem)
{
    m_configProblem = problem;
    // Like a request that failed: the outcome arrives from the event loop, never inside the caller's call.
    QTimer::singleShot(0, this, [callback] { callback(false); });
}

void SupabaseClient::ensureConfig(const std::function<void(bool)> &callback)
{
    if (configValid()) {
        callback(true);
        return;
    }
    if (m_configurationUrl.isEmpty()) {
        failConfiguration(callback, kNoService);
        return;
    }
    if (!CloudHttp::isSecureUrl(m_configurationUrl)) {
        failConfiguration(callback, kInsecureAddress.arg(m_configurationUrl.toDisplayString()));
        return;
    }
    // Callers that arrive while the configuration is on its way wait for the same answer.
    m_configWaiters.append(callback);
    if (m_configWaiters.size() > 1) {
        return;
    }
    QNetworkRequest request(m_configurationUrl);
    request.setRawHeader("Cache-Control", "no-store");
    m_http->send("GET", request, QByteArray(), [this](const CloudReply &reply) {
        const QList<std::function<void(bool)>> waiters = std::exchange(m_configWaiters, {});
        const bool ok = takeConfiguration(reply);
        for (const auto &waiter : waiters) {
            waiter(ok);
        }
    });
}

bool SupabaseClient::takeConfiguration(const CloudReply &reply)
{
    const QJsonObject config = CloudJson::parseObject(reply.body);
    QString base = CloudJson::stringMember(config, QStringLiteral("supabase_url")).trimmed();
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    const QString key = CloudJson::stringMember(config, QStringLiteral("supabase_anon_key"));
    if (!base.isEmpty() && !CloudHttp::isSecureUrl(QUrl(base))) {
        // Tokens must never travel in the clear: a backend without HTTPS is refused outright.
        m_baseUrl.clear();
        m_anonKey.clear();
        m_configProblem = kInsecureAddress.arg(base);
        return false;
    }
    m_baseUrl = base;
    m_anonKey = key;
    m_configProblem.clear();
    return reply.succeeded() && configValid();
}

QString SupabaseClient::unreachableMessage(const QString &fallback) const
{
    return m_configProblem.isEmpty() ? fallback : m_configProblem;
}

// ---- Requests ------------------------------------------------------------------------------------------------------

QNetworkRequest SupabaseClient::backendRequest(const QString &path, const Query &query, bool authorized,
                                               const QByteArray &prefer) const
{
    QUrl url(m_baseUrl + path);
    if (!query.isEmpty()) {
        QUrlQuery items;
        for (const auto &item : query) {
            items.addQueryItem(item.first, item.second);
        }
        url.setQuery(items);
    }
    QNetworkRequest request(url);
    request.setRawHeader("apikey", m_anonKey.toUtf8());
    if (authorized) {
        request.setRawHeader("Authorization", QStringLiteral("Bearer %1").arg(m_session.accessToken).toUtf8());
    }
    if (!prefer.isEmpty()) {
        request.setRawHeader("Prefer", prefer);
    }
    return request;
}

void SupabaseClient::sendJson(const QByteArray &method, const QNetworkRequest &request, const QJsonObject &body,
                              const CloudHttp::Handler &handler)
{
    QNetworkRequest withType(request);
    withType.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    m_http->send(method, withType, QJsonDocument(body).toJson(QJsonDocument::Compact), handler);
}

void SupabaseClient::fail(const Failure &failure, const QString &message)
{
    if (failure.report) {
        failure.report(message);
    }
}

void SupabaseClient::authenticated(const Failure &failure, const std::function<void()> &request)
{
    ensureConfig([this, failure, request](bool ok) {
        if (!ok) {
            fail(failure, unreachableMessage(kUnreachable));
            return;
        }
        if (tokenFresh()) {
            request();
            return;
        }
        refreshToken([failure, request](bool refreshed) {
            if (refreshed) {
                request();
            } else {
                fail(failure, failure.expiredBefore);
            }
        });
    });
}

bool SupabaseClient::retryUnauthorized(const CloudReply &reply, bool retried, const Failure &failure,
                                       const std::function<void()> &repeat)
{
    if (reply.status != 401 || retried) {
        return false;
    }
    refreshToken([failure, repeat](bool refreshed) {
        if (refreshed) {
            repeat();
        } else {
            fail(failure, failure.expiredAfter);
        }
    });
    return true;
}

// ---- Authentication ------------------------------------------------------------------------------------------------

QString SupabaseClient::friendlyAuthError(int status, const QJsonObject &body)
{
    const QString code = CloudJson::stringMember(body, QStringLiteral("error_code"));
    QString text = CloudJson::stringMember(body, QStringLiteral("msg"));
    if (text.isEmpty()) {
        text = CloudJson::stringMember(body, QStringLiteral("error_description"));
    }
    if (code == QLatin1String("email_not_confirmed") || containsText(text, "not confirmed")) {
        return QStringLiteral("Verify your email first — open the link we emailed you, then sign in.");
    }
    if (code == QLatin1String("invalid_credentials") || containsText(text, "Invalid login credentials")) {
        return QStringLiteral("Incorrect email or password.");
    }
    if (code == QLatin1String("over_email_send_rate_limit") || status == 429) {
        return QStringLiteral("Too many attempts. Please wait a moment and try again.");
    }
    if (containsText(text, "already registered")) {
        return QStringLiteral("That email is already registered. Sign in instead.");
    }
    if (code == QLatin1String("weak_password")) {
        return text.isEmpty() ? QStringLiteral("Choose a stronger password and try again.") : text;
    }
    if (!text.isEmpty()) {
        return text;
    }
    return QStringLiteral("Sign-in failed (%1).").arg(status);
}

void SupabaseClient::signIn(const QString &email, const QString &password)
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
                     if (reply.succeeded() && answer.contains(QStringLiteral("access_token"))) {
                         storeSession(answer);
                         saveSession();
                         emit signedIn(m_session.email);
                     } else {
                         emit authFailed(friendlyAuthError(reply.status, answer));
                     }
                 });
    });
}

void SupabaseClient::signUp(const QString &name, const QString &email, const QString &password)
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
                     if (!reply.succeeded()) {
                         emit authFailed(friendlyAuthError(reply.status, answer));
                     } else if (answer.contains(QStringLiteral("access_token"))) {
                         storeSession(answer);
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

void SupabaseClient::signOut()
{
    clearSession();
    emit signedOut();
}

void SupabaseClient::refreshToken(const std::function<void(bool)> &callback)
{
    if (m_session.refreshToken.isEmpty()) {
        callback(false);
        return;
    }
    const QJsonObject body{{QStringLiteral("refresh_token"), m_session.refreshToken}};
    sendJson("POST", backendRequest(QStringLiteral("/auth/v1/token"), {{"grant_type", "refresh_token"}}, false), body,
             [this, callback](const CloudReply &reply) {
                 const QJsonObject answer = CloudJson::parseObject(reply.body);
                 // A reply that arrives after sign-out must not sign the user in again.
                 if (reply.succeeded() && answer.contains(QStringLiteral("access_token")) && isSignedIn()) {
                     storeSession(answer);
                     saveSession();
                     callback(true);
                 } else {
                     callback(false);
                 }
             });
}

void SupabaseClient::fetchUserProfile()
{
    if (!isSignedIn()) {
        return;
    }
    // Refreshed once when the token is stale, then asked for at once: a token that is short-lived from the
    // start would otherwise be refreshed again and again.
    authenticated(silentFailure(), [this] {
        m_http->send("GET", backendRequest(QStringLiteral("/auth/v1/user"), {}, true), QByteArray(),
                     [this](const CloudReply &reply) {
                         if (!reply.succeeded() || !isSignedIn()) {
                             return;
                         }
                         const QJsonObject user = CloudJson::parseObject(reply.body);
                         const QString mail = CloudJson::stringMember(user, QStringLiteral("email"));
                         if (!mail.isEmpty()) {
                             m_session.email = mail;
                         }
                         storeUserMetadata(user);
                         saveSession();
                         emit profileUpdated();
                     });
    });
}

void SupabaseClient::storeSession(const QJsonObject &tokenResponse)
{
    m_session.accessToken = CloudJson::stringMember(tokenResponse, QStringLiteral("access_token"));
    m_session.refreshToken = CloudJson::stringMember(tokenResponse, QStringLiteral("refresh_token"));
    const QJsonValue lifetime = tokenResponse.value(QStringLiteral("expires_in"));
    const qint64 seconds =
        lifetime.isDouble() ? lifetime.toInteger(kDefaultTokenLifetimeSeconds) : kDefaultTokenLifetimeSeconds;
    m_session.expiresAt = nowMs() + seconds * 1000;
    const QJsonObject user = tokenResponse.value(QStringLiteral("user")).toObject();
    const QString mail = CloudJson::stringMember(user, QStringLiteral("email"));
    if (!mail.isEmpty()) {
        m_session.email = mail;
    }
    storeUserMetadata(user);
}

void SupabaseClient::storeUserMetadata(const QJsonObject &user)
{
    const QJsonObject metadata = user.value(QStringLiteral("user_metadata")).toObject();
    const QString name = CloudJson::stringMember(metadata, QStringLiteral("name")).trimmed();
    if (!name.isEmpty()) {
        m_session.displayName = name;
    }
    for (const char *key : {"avatar_url", "picture", "photoUrl", "photo_url"}) {
        const QString url = CloudJson::stringMember(metadata, QLatin1String(key)).trimmed();
        if (!url.isEmpty()) {
            m_session.avatarUrl = url;
            break;
        }
    }
}

void SupabaseClient::saveSession()
{
    m_session.save(*m_store);
}

void SupabaseClient::loadSession()
{
    m_session = CloudSession::load(*m_store);
}

void SupabaseClient::clearSession()
{
    const QString deviceId = m_session.deviceId;
    m_session = CloudSession();
    m_session.deviceId = deviceId;
    CloudSession::clearStored(*m_store, deviceId);
}

// ---- Daily reports -------------------------------------------------------------------------------------------------

SupabaseClient::Failure SupabaseClient::syncFailure()
{
    return {[this](const QString &message) { emit syncFailed(message); }, kExpiredDash, kExpiredDash};
}

SupabaseClient::Failure SupabaseClient::reportsFailure()
{
    return {[this](const QString &message) { emit recentReportsFailed(message); }, kExpiredHyphen, kExpiredHyphen};
}

SupabaseClient::Failure SupabaseClient::purgeFailure()
{
    return {[this](const QString &) { emit legacyReportsPurged(); }, QString(), QString()};
}

void SupabaseClient::syncDailyReport(const QVariantMap &row)
{
    if (!isSignedIn()) {
        return;
    }
    QVariantMap withPlatform(row);
    withPlatform.insert(QStringLiteral("platform"), m_platform);
    authenticated(syncFailure(), [this, withPlatform] { upsert(withPlatform, false); });
}

void SupabaseClient::upsert(const QVariantMap &row, bool retried)
{
    const QJsonObject body = QJsonObject::fromVariantMap(row);
    const QNetworkRequest request =
        backendRequest(QStringLiteral("/rest/v1/eye_health_daily"), {{"on_conflict", "user_id,day_id,platform"}}, true,
                       "resolution=merge-duplicates,return=minimal");
    sendJson("POST", request, body, [this, row, retried](const CloudReply &reply) {
        if (retryUnauthorized(reply, retried, syncFailure(), [this, row] { upsert(row, true); })) {
            return;
        }
        if (reply.succeeded()) {
            emit syncSucceeded();
        } else {
            emit syncFailed(CloudJson::failureMessage(reply.body, QStringLiteral("Sync failed (%1)."), reply.status));
        }
    });
}

void SupabaseClient::fetchRecentReports(int days)
{
    if (!isSignedIn()) {
        emit recentReportsLoaded(QVariantList());
        return;
    }
    const int clamped = std::clamp(days, 1, 30);
    authenticated(reportsFailure(), [this, clamped] { getRecentReports(clamped, false); });
}

void SupabaseClient::getRecentReports(int days, bool retried)
{
    const Query query{{"select", "day_id,score,screen_on_millis,computed_at"},
                      {"platform", QStringLiteral("eq.%1").arg(m_platform)},
                      {"order", "day_id.desc"},
                      {"limit", QString::number(days)}};
    m_http->send(
        "GET", backendRequest(QStringLiteral("/rest/v1/eye_health_daily"), query, true), QByteArray(),
        [this, days, retried](const CloudReply &reply) {
            if (retryUnauthorized(reply, retried, reportsFailure(), [this, days] { getRecentReports(days, true); })) {
                return;
            }
            if (!reply.succeeded()) {
                emit recentReportsFailed(CloudJson::failureMessage(
                    reply.body, QStringLiteral("Report download failed (%1)."), reply.status));
            } else if (!CloudJson::isArray(reply.body)) {
                emit recentReportsFailed(QStringLiteral("The report response from the cloud was invalid."));
            } else {
                emit recentReportsLoaded(CloudJson::toVariantList(CloudJson::parseArray(reply.body)));
            }
        });
}

void SupabaseClient::purgeLegacyReports()
{
    if (!isSignedIn() || m_legacyPurgeDone) {
        emit legacyReportsPurged();
        return;
    }
    authenticated(purgeFailure(), [this] { deleteLegacyReports(false); });
}

void SupabaseClient::deleteLegacyReports(bool retried)
{
    const Query query{{"screen_on_millis", QStringLiteral("eq.%1").arg(kLegacyScreenOnMillis)}};
    m_http->send("DELETE", backendRequest(QStringLiteral("/rest/v1/eye_health_daily"), query, true, "return=minimal"),
                 QByteArray(), [this, retried](const CloudReply &reply) {
                     if (retryUnauthorized(reply, retried, purgeFailure(), [this] { deleteLegacyReports(true); })) {
                         return;
                     }
                     m_legacyPurgeDone = true;
                     emit legacyReportsPurged();
                 });
}

// ---- Settings copy -------------------------------------------------------------------------------------------------

SupabaseClient::Failure SupabaseClient::settingsFailure()
{
    return {[this](const QString &message) { emit cloudSettingsFailed(message); }, kExpiredDash, kExpiredHyphen};
}

void SupabaseClient::fetchCloudSettings()
{
    if (!isSignedIn()) {
        emit cloudSettingsLoaded(QVariantMap(), 0);
        return;
    }
    authenticated(settingsFailure(), [this] { getCloudSettings(false); });
}

void SupabaseClient::getCloudSettings(bool retried)
{
    m_http->send(
        "GET", backendRequest(QStringLiteral("/rest/v1/user_settings"), {{"select", "payload,updated_at_ms"}}, true),
        QByteArray(), [this, retried](const CloudReply &reply) {
            if (retryUnauthorized(reply, retried, settingsFailure(), [this] { getCloudSettings(true); })) {
                return;
            }
            if (!reply.succeeded()) {
                emit cloudSettingsFailed(CloudJson::failureMessage(
                    reply.body, QStringLiteral("Settings download failed (%1)."), reply.status));
                return;
            }
            const QJsonArray rows = CloudJson::parseArray(reply.body);
            if (rows.isEmpty()) {
                emit cloudSettingsLoaded(QVariantMap(), 0);
                return;
            }
            const QJsonObject row = rows.first().toObject();
            const qint64 updatedAtMs = row.value(QStringLiteral("updated_at_ms")).toVariant().toLongLong();
            emit cloudSettingsLoaded(row.value(QStringLiteral("payload")).toObject().toVariantMap(), updatedAtMs);
        });
}

void SupabaseClient::pushCloudSettings(const QVariantMap &payload, qint64 updatedAtMs)
{
    if (!isSignedIn()) {
        return;
    }
    authenticated(settingsFailure(), [this, payload, updatedAtMs] { mergeCloudSettings(payload, updatedAtMs, false); });
}

void SupabaseClient::mergeCloudSettings(const QVariantMap &payload, qint64 updatedAtMs, bool retried)
{
    m_http->send("GET", backendRequest(QStringLiteral("/rest/v1/user_settings"), {{"select", "payload"}}, true),
                 QByteArray(), [this, payload, updatedAtMs, retried](const CloudReply &reply) {
                     if (retryUnauthorized(reply, retried, settingsFailure(), [this, payload, updatedAtMs] {
                             mergeCloudSettings(payload, updatedAtMs, true);
                         })) {
                         return;
                     }
                     // Keys only the cloud holds (written by other platforms) stay; keys this computer knows win.
                     QJsonObject merged;
                     const QJsonArray rows = CloudJson::parseArray(reply.body);
                     if (reply.succeeded() && !rows.isEmpty()) {
                         merged = rows.first().toObject().value(QStringLiteral("payload")).toObject();
                     }
                     const QJsonObject local = QJsonObject::fromVariantMap(payload);
                     for (auto it = local.constBegin(); it != local.constEnd(); ++it) {
                         merged.insert(it.key(), it.value());
                     }
                     putCloudSettings(merged, updatedAtMs, false);
                 });
}

void SupabaseClient::putCloudSettings(const QJsonObject &merged, qint64 updatedAtMs, bool retried)
{
    const QJsonObject body{{QStringLiteral("payload"), merged}, {QStringLiteral("updated_at_ms"), updatedAtMs}};
    const QNetworkRequest request =
        backendRequest(QStringLiteral("/rest/v1/user_settings"), {{"on_conflict", "user_id"}}, true,
                       "resolution=merge-duplicates,return=minimal");
    sendJson("POST", request, body, [this, merged, updatedAtMs, retried](const CloudReply &reply) {
        if (retryUnauthorized(reply, retried, settingsFailure(),
                              [this, merged, updatedAtMs] { putCloudSettings(merged, updatedAtMs, true); })) {
            return;
        }
        if (reply.succeeded()) {
            emit cloudSettingsPushed();
        } else {
            emit cloudSettingsFailed(
                CloudJson::failureMessage(reply.body, QStringLiteral("Settings sync failed (%1)."), reply.status));
        }
    });
}

// ---- Devices and commands ------------------------------------------------------------------------------------------

SupabaseClient::Failure SupabaseClient::registrationFailure()
{
    return {[this](const QString &message) { emit deviceRegistrationFailed(message); }, kExpiredHyphen, kExpiredHyphen};
}

SupabaseClient::Failure SupabaseClient::deviceListFailure()
{
    return {[this](const QString &message) { emit deviceStateFailed(message); }, kExpiredHyphen, kExpiredHyphen};
}

SupabaseClient::Failure SupabaseClient::removalFailure()
{
    return {[this](const QString &message) { emit deviceRemovalFailed(message); }, kExpiredHyphen, kExpiredHyphen};
}

SupabaseClient::Failure SupabaseClient::silentFailure()
{
    return {};
}

void SupabaseClient::ensureDeviceId()
{
    if (!m_session.deviceId.isEmpty()) {
        return;
    }
    m_session.deviceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    CloudSession::saveDeviceId(*m_store, m_session.deviceId);
}

void SupabaseClient::registerDevice()
{
    if (!isSignedIn()) {
        return;
    }
    authenticated(registrationFailure(), [this] { postRegisterDevice(false); });
}

void SupabaseClient::postRegisterDevice(bool retried)
{
    ensureDeviceId();
    const QJsonObject body{{QStringLiteral("p_device_id"), m_session.deviceId},
                           {QStringLiteral("p_platform"), m_platform},
                           {QStringLiteral("p_label"), m_deviceLabel}};
    sendJson("POST", backendRequest(QStringLiteral("/rest/v1/rpc/register_device"), {}, true), body,
             [this, retried](const CloudReply &reply) {
                 if (retryUnauthorized(reply, retried, registrationFailure(), [this] { postRegisterDevice(true); })) {
                     return;
                 }
                 if (reply.succeeded()) {
                     emit deviceRegistered(CloudJson::parseObject(reply.body).toVariantMap());
                 } else {
                     emit deviceRegistrationFailed(CloudJson::failureMessage(
                         reply.body, QStringLiteral("Could not register this PC (%1)."), reply.status));
                 }
             });
}

void SupabaseClient::fetchDeviceState()
{
    if (!isSignedIn()) {
        emit deviceStateLoaded(QVariantList());
        return;
    }
    authenticated(deviceListFailure(), [this] { getDevices(false); });
}

void SupabaseClient::getDevices(bool retried)
{
    const Query query{{"select", "device_id,platform,label,created_at,last_seen_at"}, {"order", "last_seen_at.desc"}};
    m_http->send("GET", backendRequest(QStringLiteral("/rest/v1/devices"), query, true), QByteArray(),
                 [this, retried](const CloudReply &reply) {
                     if (retryUnauthorized(reply, retried, deviceListFailure(), [this] { getDevices(true); })) {
                         return;
                     }
                     if (reply.succeeded()) {
                         emit deviceStateLoaded(CloudJson::toVariantList(CloudJson::parseArray(reply.body)));
                     } else {
                         emit deviceStateFailed(CloudJson::failureMessage(
                             reply.body, QStringLiteral("Device list failed (%1)."), reply.status));
                     }
                 });
}

void SupabaseClient::removeDevice(const QString &deviceId)
{
    if (!isSignedIn() || deviceId.isEmpty()) {
        return;
    }
    authenticated(removalFailure(), [this, deviceId] { deleteDevice(deviceId, false); });
}

void SupabaseClient::deleteDevice(const QString &deviceId, bool retried)
{
    const Query query{{"device_id", QStringLiteral("eq.%1").arg(deviceId)}};
    m_http->send("DELETE", backendRequest(QStringLiteral("/rest/v1/devices"), query, true, "return=minimal"),
                 QByteArray(), [this, deviceId, retried](const CloudReply &reply) {
                     if (retryUnauthorized(reply, retried, removalFailure(),
                                           [this, deviceId] { deleteDevice(deviceId, true); })) {
                         return;
                     }
                     if (reply.succeeded()) {
                         emit deviceRemoved(deviceId);
                     } else {
                         emit deviceRemovalFailed(CloudJson::failureMessage(
                             reply.body, QStringLiteral("Could not remove that device (%1)."), reply.status));
                     }
                 });
}

void SupabaseClient::fetchPendingCommands()
{
    if (!isSignedIn()) {
        return;
    }
    ensureDeviceId();
    authenticated(silentFailure(), [this] { getPendingCommands(false); });
}

void SupabaseClient::getPendingCommands(bool retried)
{
    const Query query{{"select", "id,command,payload,created_at"},
                      {"target_device_id", QStringLiteral("eq.%1").arg(m_session.deviceId)},
                      {"status", "eq.pending"},
                      {"order", "created_at.asc"}};
    m_http->send("GET", backendRequest(QStringLiteral("/rest/v1/device_commands"), query, true), QByteArray(),
                 [this, retried](const CloudReply &reply) {
                     if (retryUnauthorized(reply, retried, silentFailure(), [this] { getPendingCommands(true); })) {
                         return;
                     }
                     if (reply.succeeded()) {
                         emit pendingCommandsLoaded(CloudJson::toVariantList(CloudJson::parseArray(reply.body)));
                     }
                 });
}

void SupabaseClient::completeCommand(const QString &commandId, bool success, const QString &error)
{
    if (!isSignedIn() || commandId.isEmpty()) {
        return;
    }
    authenticated(silentFailure(),
                  [this, commandId, success, error] { patchCommand(commandId, success, error, false); });
}

void SupabaseClient::patchCommand(const QString &commandId, bool success, const QString &error, bool retried)
{
    QJsonObject record{{QStringLiteral("status"), success ? QStringLiteral("done") : QStringLiteral("failed")},
                       {QStringLiteral("completed_at"), m_clock->now().toUTC().toString(Qt::ISODate)}};
    if (!success && !error.isEmpty()) {
        record.insert(QStringLiteral("error"), error);
    }
    const Query query{{"id", QStringLiteral("eq.%1").arg(commandId)}};
    sendJson("PATCH", backendRequest(QStringLiteral("/rest/v1/device_commands"), query, true, "return=minimal"), record,
             [this, commandId, success, error, retried](const CloudReply &reply) {
                 retryUnauthorized(reply, retried, silentFailure(), [this, commandId, success, error] {
                     patchCommand(commandId, success, error, true);
                 });
             });
}
