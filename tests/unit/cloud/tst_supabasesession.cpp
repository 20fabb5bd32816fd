/*
 * Tests the client's session handling against the fixture's recording HTTP server, rebuilt for
 * each test. Each test stores a fresh or expired session, sets server routes and canned replies,
 * then checks the requests, headers, signals and stored session. started() waits out the start-up
 * requests and clears the record, so later counts cover only the test's own calls.
 * everyDataOperation() fires six data operations at once so they meet the refresh together.
 * Delayed replies and the fixture's clock set up the timing, and settle() gives late replies time
 * to land before the checks.
 */
#include "CloudFixture.h"
#include "CloudSignalLog.h"
#include "JsonText.h"
#include "TempStore.h"
#include "cloud/CloudSession.h"
#include "cloud/SupabaseClient.h"

#include <QSignalSpy>
#include <QtTest>

// The session as several operations, a refused refresh, a redirecting backend and late replies meet it: one
// refresh for all who wait, a session the server ended ends here too, credentials stay with their origin,
// replies of an ended session change nothing, and a sign-out ends the session on the server as well.
class TestSupabaseSession : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CloudFixture> m_cloud;

    // Reads the session back from the settings file as the client last left it.
    static CloudSession stored() { return CloudSession::load(*TempStore::open()); }

    // Starts the client and waits until its start-up requests are answered, then forgets them.
    SupabaseClient *started(int startupRequests)
    {
        SupabaseClient *client = m_cloud->client();
        // Returns null on a timeout, which each caller turns into a failed QVERIFY. Both the
        // expected request count and every reply must arrive.
        if (!m_cloud->server.waitForRequests(startupRequests) || !m_cloud->network.waitUntilAnswered()) {
            return nullptr;
        }
        // Lets signals from the start-up replies play out before the record is cleared.
        CloudSignalLog::settle(50);
        m_cloud->server.clearRequests();
        return client;
    }

    // Issued back to back without waiting, so all six are pending while a single refresh is in
    // flight.
    static void everyDataOperation(SupabaseClient *client)
    {
        client->syncDailyReport({{QStringLiteral("day_id"), QStringLiteral("2026-03-01")}});
        client->fetchRecentReports(7);
        client->registerDevice();
        client->fetchDeviceState();
        client->fetchCloudSettings();
        client->fetchPendingCommands();
    }

private slots:
    void init()
    {
        m_cloud = std::make_unique<CloudFixture>();
        m_cloud->routeAccountBackend();
    }
    void cleanup() { m_cloud.reset(); }

    // A start with an expired session: the profile and six data operations all need a new token.
    void operationsShareOneRefresh()
    {
        // false stores an expired session, and routeRefresh(true) answers the refresh with the
        // second token pair.
        m_cloud->storeSession(false, QStringLiteral("0f0e0d0c-0000-4000-8000-000000000001"));
        m_cloud->routeRefresh(true);
        SupabaseClient *client = m_cloud->client();
        everyDataOperation(client);
        QVERIFY(m_cloud->server.waitForRequests(9)); // configuration, one refresh, profile and six operations
        QVERIFY(m_cloud->network.waitUntilAnswered());
        CloudSignalLog::settle(100);
        // Exactly one refresh, although seven callers needed a new token.
        QCOMPARE(m_cloud->server.requestsTo("POST", "/auth/v1/token").size(), 1);
        int authorised = 0;
        for (const RecordedRequest &request : m_cloud->server.requests()) {
            if (request.hasHeader("authorization")) {
                QCOMPARE(request.header("authorization"), QByteArray("Bearer access-2"));
                ++authorised;
            }
        }
        // Seven requests carry the renewed bearer: the profile and the six operations. The other
        // two requests carry no authorization header.
        QCOMPARE(authorised, 7);
        // The rotated refresh token replaces the old one in the file.
        QCOMPARE(stored().refreshToken, QStringLiteral("refresh-2"));
    }

    void refusedRefreshEndsTheSession_data()
    {
        // Only 400 and 401 count as a refusal and end the session. With 429, 403 and 503 the
        // session is kept and the device list reports a failure: the expired text for 429 and 403,
        // the unreachable text for 503.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("deviceListFailure"); // what the device list reports; empty: nothing
        QTest::newRow("refresh token refused (400)") << 400 << true << QString();
        QTest::newRow("refresh token refused (401)") << 401 << true << QString();
        QTest::newRow("rate limited (429)") << 429 << false << "deviceStateFailed: " + SupabaseAuth::kExpiredHyphen;
        QTest::newRow("service unavailable (503)")
            << 503 << false << "deviceStateFailed: " + SupabaseAuth::kUnreachable;
        QTest::newRow("a proxy refuses (403)") << 403 << false << "deviceStateFailed: " + SupabaseAuth::kExpiredHyphen;
    }

    void refusedRefreshEndsTheSession()
    {
        QFETCH(int, status);
        QFETCH(bool, refused);
        QFETCH(QString, deviceListFailure);
        const QString device = QStringLiteral("0f0e0d0c-0000-4000-8000-000000000001");
        m_cloud->storeSession(false, device);
        // Every row sends the same refused-token body, so the status alone decides the outcome.
        m_cloud->server.route("POST", "/auth/v1/token", status,
                              jsonText("{'error_code':'refresh_token_not_found','msg':'Invalid Refresh Token'}"));
        SupabaseClient *client = m_cloud->client();
        QSignalSpy ended(client, &SupabaseClient::sessionEnded);
        QSignalSpy signedOut(client, &SupabaseClient::signedOut);
        CloudSignalLog log(client);
        everyDataOperation(client);
        QVERIFY(m_cloud->server.waitForRequests(2));
        QVERIFY(m_cloud->network.waitUntilAnswered());
        CloudSignalLog::settle(100);
        // Still one refresh whatever the status; the waiting operations do not each retry it.
        QCOMPARE(m_cloud->server.requestsTo("POST", "/auth/v1/token").size(), 1);
        QCOMPARE(client->isSignedIn(), !refused);
        QCOMPARE(signedOut.size(), refused ? 1 : 0);
        QCOMPARE(ended.size(), refused ? 1 : 0);
        if (refused) {
            QCOMPARE(ended.first().first().toString(), SupabaseAuth::kSessionEnded);
        }
        // Only the device-list outcome is compared. A refusal must leave no device entry in the
        // log at all.
        const QStringList deviceEntries = log.entries.filter(QStringLiteral("deviceState"));
        QCOMPARE(deviceEntries, deviceListFailure.isEmpty() ? QStringList() : QStringList{deviceListFailure});
        // A refusal clears the stored refresh token but keeps the device id.
        QCOMPARE(stored().refreshToken.isEmpty(), refused);
        QCOMPARE(stored().deviceId, device);

        // Ended, the session asks for nothing more; kept, it tries again.
        m_cloud->server.clearRequests();
        client->fetchPendingCommands();
        CloudSignalLog::settle(150);
        // Empty after a refusal, and non-empty when the kept session retries.
        QCOMPARE(m_cloud->server.requests().isEmpty(), refused);
    }

    void redirectsStayWithTheirOrigin_data()
    {
        QTest::addColumn<bool>("sameOrigin");
        QTest::newRow("to another origin") << false;
        QTest::newRow("within the backend") << true;
    }

    void redirectsStayWithTheirOrigin()
    {
        QFETCH(bool, sameOrigin);
        m_cloud->storeSession(true);
        // A second server stands for a foreign origin. Both serve the same mirror path, so either
        // could answer a followed redirect.
        RecordingHttpServer elsewhere;
        elsewhere.route("GET", "/mirror/eye_health_daily", 200, "[]");
        m_cloud->server.route("GET", "/mirror/eye_health_daily", 200, "[]");
        const QUrl target = (sameOrigin ? m_cloud->server.url(QStringLiteral("/mirror/eye_health_daily"))
                                        : elsewhere.url(QStringLiteral("/mirror/eye_health_daily")));
        // A 302 with an empty body, whose Location points at the row's target.
        CannedResponse moved = CannedResponse::json(302, QByteArray());
        moved.headers.append({"Location", target.toEncoded()});
        m_cloud->server.route("GET", "/rest/v1/eye_health_daily", {moved});
        SupabaseClient *client = started(2);
        QVERIFY(client);
        CloudSignalLog log(client);
        client->fetchRecentReports(7);
        QVERIFY(log.waitFor(1));
        CloudSignalLog::settle(100);
        // Nothing ever reaches the other origin. In that row the fetch fails with status 0
        // instead.
        QCOMPARE(elsewhere.requests().size(), 0);
        if (sameOrigin) {
            QCOMPARE(log.entries, QStringList{QStringLiteral("recentReportsLoaded: []")});
            const RecordedRequest followed = m_cloud->server.requestsTo("GET", "/mirror/eye_health_daily").value(0);
            // A redirect within the backend is followed with the same bearer.
            QCOMPARE(followed.header("authorization"), QByteArray("Bearer access-1"));
        } else {
            QCOMPARE(log.entries, QStringList{QStringLiteral("recentReportsFailed: Report download failed (0).")});
        }
    }

    // The poll's answer arrives after sign-out: its commands belong to nobody.
    void pollReplyAfterSignOutRunsNothing()
    {
        m_cloud->storeSession(true);
        CannedResponse late =
            CannedResponse::json(200, jsonText("[{'id':'k1','command':'set_protection','payload':{'enabled':true}}]"));
        // The delay leaves time to sign out after the request is seen but before its reply
        // arrives.
        late.delayMs = 300;
        m_cloud->server.route("GET", "/rest/v1/device_commands", {late});
        SupabaseClient *client = started(2);
        QVERIFY(client);
        QSignalSpy loaded(client, &SupabaseClient::pendingCommandsLoaded);
        client->fetchPendingCommands();
        QVERIFY(m_cloud->server.waitForRequests(1));
        client->signOut();
        QVERIFY(m_cloud->network.waitUntilAnswered());
        CloudSignalLog::settle(100);
        // The late commands produce no pendingCommandsLoaded signal.
        QCOMPARE(loaded.size(), 0);
    }

    // A refresh sent for the old session answers after sign-out and a new sign-in: the new tokens stay.
    void lateRefreshKeepsTheNewSession()
    {
        m_cloud->storeSession(false);
        CannedResponse lateRefresh = CannedResponse::json(
            200, CloudFixture::tokenResponse(QStringLiteral("access-old"), QStringLiteral("refresh-old")));
        // The first token reply, for the old session, is delayed 400 ms. The second, for the
        // sign-in, answers at once with the new pair, so the old reply lands after the new session
        // exists.
        lateRefresh.delayMs = 400;
        m_cloud->server.route("GET", "/auth/v1/user", 200, "{}");
        m_cloud->server.route(
            "POST", "/auth/v1/token",
            {lateRefresh, CannedResponse::json(200, CloudFixture::tokenResponse(QStringLiteral("access-new"),
                                                                                QStringLiteral("refresh-new"),
                                                                                QStringLiteral("ada@example.com")))});
        SupabaseClient *client = m_cloud->client();
        QVERIFY(m_cloud->server.waitForRequests(2)); // the configuration and the refresh before the profile
        // The log starts after start-up has sent its refresh, so it sees only what follows the
        // sign-out.
        CloudSignalLog log(client);
        client->signOut();
        QSignalSpy signedIn(client, &SupabaseClient::signedIn);
        client->signIn(QStringLiteral("ada@example.com"), QStringLiteral("pw"));
        QVERIFY(signedIn.wait(5000));
        QVERIFY(m_cloud->network.waitUntilAnswered());
        CloudSignalLog::settle(100);
        // The delayed old pair must not overwrite the new tokens, either in memory or in the file.
        QCOMPARE(client->accessToken(), QStringLiteral("access-new"));
        QCOMPARE(stored().refreshToken, QStringLiteral("refresh-new"));
        QVERIFY2(!log.entries.contains(QStringLiteral("profileUpdated")), "the old session's profile is dropped");
    }

    void signOutEndsTheServerSession_data()
    {
        QTest::addColumn<bool>("fresh");
        QTest::addColumn<QByteArray>("bearer");
        QTest::newRow("fresh token") << true << QByteArray("Bearer access-1");
        // With an expired token, the client refreshes first and signs out with access-2.
        QTest::newRow("expired token: renewed to sign out") << false << QByteArray("Bearer access-2");
    }

    void signOutEndsTheServerSession()
    {
        QFETCH(bool, fresh);
        QFETCH(QByteArray, bearer);
        m_cloud->storeSession(fresh);
        // Routed in both rows, but only the expired row uses the refresh.
        m_cloud->routeRefresh(true);
        m_cloud->server.route("POST", "/auth/v1/logout", 204, QByteArray());
        // An expired start takes one request more, the refresh: three instead of two.
        SupabaseClient *client = started(fresh ? 2 : 3);
        QVERIFY(client);
        if (!fresh) {
            // Expired again since start-up.
            m_cloud->clock.advanceSeconds(2 * 3600);
        }
        QSignalSpy signedOut(client, &SupabaseClient::signedOut);
        client->signOut();
        QCOMPARE(signedOut.size(), 1); // at once, without waiting for the server
        // The tokens are cleared locally before the server has been told.
        QVERIFY(stored().refreshToken.isEmpty());
        QTRY_COMPARE(m_cloud->server.requestsTo("POST", "/auth/v1/logout").size(), 1);
        const RecordedRequest logout = m_cloud->server.requestsTo("POST", "/auth/v1/logout").first();
        QCOMPARE(logout.query, QByteArray("scope=local")); // the account's other devices stay signed in
        QCOMPARE(logout.header("authorization"), bearer);
        // The logout also carries CloudFixture::kAnonKey as its apikey header.
        QCOMPARE(logout.header("apikey"), QByteArray(CloudFixture::kAnonKey));
        QVERIFY(!client->isSignedIn());
    }
};

QTEST_GUILESS_MAIN(TestSupabaseSession)
#include "tst_supabasesession.moc"
