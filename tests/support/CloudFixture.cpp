/*
 * Test fixture that stands up a local HTTP server answering the backend's config, auth and REST
 * paths, a manual clock pinned at a UTC instant, and a client built lazily against them. The
 * constructor routes the config endpoint so that the client is pointed back at the same server.
 * Tests then store a session, add account or refresh routes as needed, and call client(), which
 * builds the client on first use with a short timeout.
 */
#include "CloudFixture.h"
#include "TempStore.h"

#include "cloud/CloudSession.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

// The clock is pinned in UTC, so token expiry and timestamps do not depend on the test machine's
// time zone.
CloudFixture::CloudFixture() : clock(QDateTime(QDate(2026, 3, 1), QTime(8, 15), QTimeZone::utc()))
{
    const QJsonObject config{{QStringLiteral("supabase_url"), server.url().toString()},
                             {QStringLiteral("supabase_anon_key"), QString::fromLatin1(kAnonKey)}};
    // The config served here names this same server as the backend URL, so every later request
    // from the client lands on the routes below.
    server.route("GET", kConfigPath, 200, QJsonDocument(config).toJson(QJsonDocument::Compact));
}

CloudFixture::~CloudFixture()
{
    // The client is destroyed first, before the server, network and clock it points to are torn
    // down as members.
    m_client.reset();
}

void CloudFixture::storeSession(bool fresh, const QString &deviceId)
{
    CloudSession session;
    session.accessToken = QStringLiteral("access-1");
    session.refreshToken = QStringLiteral("refresh-1");
    // A fresh session expires an hour after the fixture clock's current time; otherwise 0 leaves
    // it already expired.
    session.expiresAt = fresh ? nowMs() + 3600 * 1000 : 0;
    session.email = QStringLiteral("ada@example.com");
    session.displayName = QStringLiteral("Ada");
    session.save(*TempStore::open());
    // An empty device id stores none.
    if (!deviceId.isEmpty()) {
        CloudSession::saveDeviceId(*TempStore::open(), deviceId);
    }
}

void CloudFixture::routeAccountBackend()
{
    server.route(
        "POST", "/auth/v1/token", 200,
        tokenResponse(QStringLiteral("access-1"), QStringLiteral("refresh-1"), QStringLiteral("ada@example.com")));
    server.route("GET", "/auth/v1/user", 200, "{\"email\":\"ada@example.com\"}");
    server.route("POST", "/rest/v1/eye_health_daily", 201, QByteArray());
    server.route("DELETE", "/rest/v1/eye_health_daily", 204, QByteArray());
    server.route("GET", "/rest/v1/eye_health_daily", 200, "[]");
    server.route("POST", "/rest/v1/rpc/register_device", 200, "{}");
    server.route("GET", "/rest/v1/devices", 200, "[]");
    server.route("GET", "/rest/v1/user_settings", 200, "[]");
    server.route("POST", "/rest/v1/user_settings", 201, "[{}]"); // the row written
    server.route("PATCH", "/rest/v1/user_settings", 200, "[{}]");
    server.route("GET", "/rest/v1/device_commands", 200, "[]");
    // A claim (only a pending command may be claimed) gets the row back; a completion is stored quietly.
    server.respond("PATCH", "/rest/v1/device_commands", [](const RecordedRequest &request) {
        if (request.query.contains("status=eq.pending")) {
            return CannedResponse::json(200, "[{\"id\":\"claimed\"}]");
        }
        return CannedResponse::json(204, QByteArray());
    });
}

void CloudFixture::routeRefresh(bool succeeds)
{
    if (succeeds) {
        server.route("POST", "/auth/v1/token", 200,
                     tokenResponse(QStringLiteral("access-2"), QStringLiteral("refresh-2")));
    } else {
        // 429 makes the refresh fail as a temporary rate limit, unlike routeRefreshRefused, which
        // answers with the 400 for an unknown refresh token.
        server.route("POST", "/auth/v1/token", 429, R"({"message":"rate limited"})");
    }
}

void CloudFixture::routeRefreshRefused()
{
    server.route("POST", "/auth/v1/token", 400,
                 R"({"error_code":"refresh_token_not_found","msg":"Invalid Refresh Token: Refresh Token Not Found"})");
}

SupabaseClient *CloudFixture::client()
{
    // The client is made once and then reused; calling makeClient directly replaces it with one
    // pointed at another config URL.
    if (!m_client) {
        makeClient(server.url(QString::fromLatin1(kConfigPath)));
    }
    return m_client.get();
}

SupabaseClient *CloudFixture::makeClient(const QUrl &configUrl)
{
    m_client = std::make_unique<SupabaseClient>(&network, configUrl, QStringLiteral("linux"),
                                                QStringLiteral("test-host"), nullptr, &clock);
    // A 2-second timeout keeps a stalled request from holding up a test for long.
    m_client->http().setTimeoutMs(2000);
    return m_client.get();
}

QByteArray CloudFixture::tokenResponse(const QString &access, const QString &refresh, const QString &email,
                                       const QString &name, int expiresIn)
{
    // An empty email or name leaves that field out, so the user object may be empty.
    QJsonObject user;
    if (!email.isEmpty()) {
        user.insert(QStringLiteral("email"), email);
    }
    if (!name.isEmpty()) {
        user.insert(QStringLiteral("user_metadata"), QJsonObject{{QStringLiteral("name"), name}});
    }
    const QJsonObject response{{QStringLiteral("access_token"), access},
                               {QStringLiteral("refresh_token"), refresh},
                               {QStringLiteral("expires_in"), expiresIn},
                               {QStringLiteral("token_type"), QStringLiteral("bearer")},
                               {QStringLiteral("user"), user}};
    return QJsonDocument(response).toJson(QJsonDocument::Compact);
}
