/*
 * Drives SupabaseClient's report, settings, device and command calls against the fixture's
 * recording server and checks the exact request lines, headers and JSON bodies, plus the signals
 * captured by CloudSignalLog. Each test gets a new CloudFixture from init. signedInClient then
 * yields a client whose start-up traffic is finished and wiped. The test routes canned answers,
 * calls one operation and waits for either a signal or a count of requests. Table tests pair each
 * `_data` method with the function of the same name; invoke turns the operation names in their
 * rows into calls with fixed arguments. Expected signal texts read "signalName: arguments", with
 * JSON arguments given through jsonString.
 */
#include "CloudFixture.h"
#include "CloudSignalLog.h"
#include "JsonText.h"
#include "TempStore.h"
#include "cloud/CloudSession.h"
#include "cloud/SupabaseClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

// The data operations (reports, settings, devices, commands) against a recording server on 127.0.0.1: exact
// requests, the token refresh around them, the failure table and malformed or missing answers.
class TestSupabaseData : public QObject {
    Q_OBJECT

public:
    // The four setups failureTable crosses with each operation: no stored session at all; a
    // configuration endpoint that answers 500; a stored session that is stale, so the refresh
    // needed before the call fails; or a valid session whose operation route answers 401, after
    // which the refresh fails.
    enum Situation { SignedOut, ConfigUnavailable, RefreshFailsBefore, RefreshFailsAfter401 };
    // Registering the enum lets QTest carry Situation in a data column and lets QMetaEnum turn its
    // values into row names.
    Q_ENUM(Situation)

private:
    // Recreated by init and dropped by cleanup, so every test function and every data row starts
    // with an empty server, store and client.
    std::unique_ptr<CloudFixture> m_cloud;

    // Invalid JSON or a top-level array gives an empty QJsonObject here. Comparing objects rather
    // than bytes ignores key order and whitespace.
    static QJsonObject object(const QByteArray &json) { return QJsonDocument::fromJson(json).object(); }

    // A signed-in client whose start-up requests (configuration, profile) are over and forgotten.
    SupabaseClient *signedInClient(bool fresh = true, const QString &deviceId = QString())
    {
        // failureTable passes fresh=false to force a refresh before the first call; the default
        // keeps the stored token usable. An empty deviceId leaves the session without an id, which
        // the device tests rely on.
        m_cloud->storeSession(fresh, deviceId);
        SupabaseClient *client = m_cloud->client();
        // Waits up to 5 seconds for the configuration. On any timeout the helper returns nullptr,
        // and the caller's QVERIFY(client) then fails the test.
        if (!QTest::qWaitFor([&] { return client->configValid(); }, 5000)) {
            return nullptr;
        }
        // Start-up replies still in flight would otherwise land after the clear below and show up
        // as the test's own requests.
        if (!m_cloud->network.waitUntilAnswered()) {
            return nullptr;
        }
        // Gives trailing start-up work 30 ms to run out before the records are wiped.
        CloudSignalLog::settle(30);
        // Both the server's record and the fixture's list of sent requests are emptied, so
        // requests().first() in each test is the operation's own first request.
        m_cloud->server.clearRequests();
        m_cloud->network.sent.clear();
        return client;
    }

    // Maps the names used in data rows to calls with fixed arguments, so tables can list
    // operations as strings. The names must match a branch exactly, except the pushCloudSettings
    // rows.
    static void invoke(SupabaseClient *client, const QString &operation)
    {
        if (operation == QLatin1String("syncDailyReport")) {
            client->syncDailyReport({{QStringLiteral("day_id"), QStringLiteral("2026-03-01")}});
        } else if (operation == QLatin1String("fetchRecentReports")) {
            client->fetchRecentReports(7);
        } else if (operation == QLatin1String("purgeLegacyReports")) {
            client->purgeLegacyReports();
        } else if (operation == QLatin1String("fetchCloudSettings")) {
            client->fetchCloudSettings();
        } else if (operation.startsWith(QLatin1String("pushCloudSettings"))) {
            // No seen timestamp is passed, so its default applies.
            client->pushCloudSettings({{QStringLiteral("intensity"), 40}}, 1000);
        } else if (operation == QLatin1String("registerDevice")) {
            client->registerDevice();
        } else if (operation == QLatin1String("fetchDeviceState")) {
            client->fetchDeviceState();
        } else if (operation == QLatin1String("removeDevice")) {
            client->removeDevice(QStringLiteral("dev-9"));
        } else if (operation == QLatin1String("fetchPendingCommands")) {
            client->fetchPendingCommands();
        } else if (operation == QLatin1String("completeCommand")) {
            client->completeCommand(QStringLiteral("c1"), true, QString());
        } else {
            // QFAIL marks the test failed and returns from this helper only; the caller then runs
            // on to its own checks.
            QFAIL("unknown operation");
        }
    }

private slots:
    void init() { m_cloud = std::make_unique<CloudFixture>(); }
    void cleanup() { m_cloud.reset(); }

    // A daily report goes out as an upsert keyed on user, day and platform. The client adds the
    // platform to the row it was given.
    void reportUpsert()
    {
        SupabaseClient *client = signedInClient();
        QVERIFY(client);
        // A 201 with an empty body is enough for syncSucceeded.
        m_cloud->server.route("POST", "/rest/v1/eye_health_daily", 201, QByteArray());
        CloudSignalLog log(client);
        const QVariantMap row{{QStringLiteral("day_id"), QStringLiteral("2026-03-01")},
                              {QStringLiteral("score"), 87},
                              {QStringLiteral("computed_at"), qint64(1772352900000)},
                              {QStringLiteral("protection_enabled"), true},
                              {QStringLiteral("screen_on_millis"), qint64(5400000)}};
        client->syncDailyReport(row);
        QVERIFY(log.waitFor(1));
        QCOMPARE(log.entries, QStringList{QStringLiteral("syncSucceeded")});
        const RecordedRequest request = m_cloud->server.requests().first();
        // The conflict target makes a second sync of the same day and platform replace that row
        // instead of failing on the duplicate.
        QCOMPARE(request.line(), QByteArray("POST /rest/v1/eye_health_daily?on_conflict=user_id,day_id,platform"));
        QCOMPARE(request.header("apikey"), QByteArray("anon-key"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer access-1"));
        QCOMPARE(request.header("Prefer"), QByteArray("resolution=merge-duplicates,return=minimal"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        // The expected object carries 'platform':'linux', which the passed row lacks, so this also
        // proves the client appends it.
        QCOMPARE(request.jsonBody(),
                 object(jsonText("{'day_id':'2026-03-01','score':87,'computed_at':1772352900000,'protection_enabled':"
                                 "true,'screen_on_millis':5400000,'platform':'linux'}")));
        // The object comparison alone would not show how the number was written. The raw text
        // check makes sure the millisecond value is printed as a plain integer.
        QVERIFY2(request.body.contains("\"computed_at\":1772352900000"), "milliseconds travel as a JSON integer");
    }

    // Each row lists the answers the upsert route gives in turn, the expected signals, and the
    // Authorization header of each upsert sent. A 401 earns exactly one refresh and one repeat;
    // for example, 401 then 201 yields two upserts, with access-1 and then access-2.
    void unauthorizedRefreshesOnceAndRepeats_data()
    {
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QStringList>("authorizations");
        QTest::newRow("401 then success") << QList<int>{401, 201} << QStringList{"syncSucceeded"}
                                          << QStringList{"Bearer access-1", "Bearer access-2"};
        // The repeat's 401 does not start a second refresh, so only two upserts are sent and the
        // failure carries the status.
        QTest::newRow("401 twice is a plain failure")
            << QList<int>{401, 401} << QStringList{"syncFailed: Sync failed (401)."}
            << QStringList{"Bearer access-1", "Bearer access-2"};
        // Only 401 triggers a repeat: a 500 ends the call after one request, still with the first
        // token.
        QTest::newRow("other failure is not repeated")
            << QList<int>{500} << QStringList{"syncFailed: Sync failed (500)."} << QStringList{"Bearer access-1"};
    }

    void unauthorizedRefreshesOnceAndRepeats()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(QStringList, log);
        QFETCH(QStringList, authorizations);
        SupabaseClient *client = signedInClient();
        QVERIFY(client);
        // The token endpoint succeeds here, handing out access-2 for the repeated request.
        m_cloud->routeRefresh(true);
        QList<CannedResponse> answers;
        for (int status : statuses) {
            answers.append(CannedResponse::json(status, QByteArray()));
        }
        // A list of canned answers is served in order, one per matching request.
        m_cloud->server.route("POST", "/rest/v1/eye_health_daily", answers);
        CloudSignalLog signals_(client);
        client->syncDailyReport({{QStringLiteral("score"), 50}});
        QVERIFY(signals_.waitFor(1));
        // Settling after the first signal catches any extra signal or a third upsert that would
        // break the comparisons below.
        CloudSignalLog::settle();
        QCOMPARE(signals_.entries, log);
        const QList<RecordedRequest> upserts = m_cloud->server.requestsTo("POST", "/rest/v1/eye_health_daily");
        QStringList sent;
        for (const RecordedRequest &request : upserts) {
            sent.append(QString::fromLatin1(request.header("Authorization")));
            // The repeat must send the same body byte for byte; only the Authorization header may
            // change.
            QCOMPARE(request.body, upserts.first().body);
        }
        QCOMPARE(sent, authorizations);
    }

    void failureTable_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<Situation>("situation");
        // Only RefreshFailsAfter401 uses these routes; in the other situations every route keeps
        // its success answer.
        QTest::addColumn<QStringList>("routes"); // "METHOD path" answered with 401 in the last situation
        QTest::addColumn<QString>("expected");   // the one signal; empty when nothing may arrive

        // The user-facing texts the failure rows expect.
        const QString unreachable = QStringLiteral("Couldn't reach the Glarewell service.");
        // Some operations report an expired session with a hyphen and others with a dash, and a
        // few use one before and the other after a 401. Each row pins the exact text its operation
        // emits.
        const QString hyphen = QStringLiteral("Session expired - please sign in again.");
        const QString dash = QStringLiteral("Session expired — please sign in again.");
        // Adds the four rows for one operation. signedOut is the complete expected entry, or a
        // null string when no signal may arrive. before and after are only messages that entry
        // joins to the failure signal's name.
        const auto rows = [&](const QString &operation, const QStringList &routes, const QString &signal,
                              const QString &signedOut, const QString &before, const QString &after) {
            // A null message means no signal at all, an empty one means the bare signal name, and
            // any other text gives "signal: message". For example, entry(hyphen) for removeDevice
            // gives "deviceRemovalFailed: Session expired - please sign in again.".
            const auto entry = [&](const QString &message) {
                return message.isNull()    ? QString()
                       : message.isEmpty() ? signal
                                           : signal + QStringLiteral(": ") + message;
            };
            QTest::addRow("%s signed out", qPrintable(operation)) << operation << SignedOut << routes << signedOut;
            // A configuration that can't be loaded always ends in the unreachable message,
            // whatever the operation.
            QTest::addRow("%s config unavailable", qPrintable(operation))
                << operation << ConfigUnavailable << routes << entry(unreachable);
            QTest::addRow("%s refresh fails before", qPrintable(operation))
                << operation << RefreshFailsBefore << routes << entry(before);
            QTest::addRow("%s refresh fails after 401", qPrintable(operation))
                << operation << RefreshFailsAfter401 << routes << entry(after);
        };
        // A signed-out sync stays silent, while the reads below answer a signed-out call with an
        // empty success result.
        rows("syncDailyReport", {"POST /rest/v1/eye_health_daily"}, "syncFailed", QString(), dash, dash);
        rows("fetchRecentReports", {"GET /rest/v1/eye_health_daily"}, "recentReportsFailed", "recentReportsLoaded: []",
             hyphen, hyphen);
        // Signed out, the settings download reports an empty payload with timestamp 0 instead of
        // failing.
        rows("fetchCloudSettings", {"GET /rest/v1/user_settings"}, "cloudSettingsFailed", "cloudSettingsLoaded: {} 0",
             dash, hyphen);
        // The two pushCloudSettings rows differ only in name and route, which decides whether the
        // merge download or the store gets the 401.
        rows("pushCloudSettings (merge download)", {"GET /rest/v1/user_settings"}, "cloudSettingsFailed", QString(),
             dash, hyphen);
        rows("pushCloudSettings (store)", {"POST /rest/v1/user_settings"}, "cloudSettingsFailed", QString(), dash,
             hyphen);
        rows("registerDevice", {"POST /rest/v1/rpc/register_device"}, "deviceRegistrationFailed", QString(), hyphen,
             hyphen);
        rows("fetchDeviceState", {"GET /rest/v1/devices"}, "deviceStateFailed", "deviceStateLoaded: []", hyphen,
             hyphen);
        rows("removeDevice", {"DELETE /rest/v1/devices"}, "deviceRemovalFailed", QString(), hyphen, hyphen);

        // The cleanup ends in its one signal whatever happens; polling and completing fail silently.
        for (Situation situation : {SignedOut, ConfigUnavailable, RefreshFailsBefore, RefreshFailsAfter401}) {
            // valueToKey gives the enumerator's own name, e.g. "SignedOut", for the row title.
            const QByteArray name = QMetaEnum::fromType<Situation>().valueToKey(situation);
            QTest::addRow("purgeLegacyReports %s", name.constData())
                << QStringLiteral("purgeLegacyReports") << situation << QStringList{"DELETE /rest/v1/eye_health_daily"}
                << QStringLiteral("legacyReportsPurged");
            QTest::addRow("fetchPendingCommands %s", name.constData())
                << QStringLiteral("fetchPendingCommands") << situation << QStringList{"GET /rest/v1/device_commands"}
                << QString();
            QTest::addRow("completeCommand %s", name.constData())
                << QStringLiteral("completeCommand") << situation << QStringList{"PATCH /rest/v1/device_commands"}
                << QString();
        }
    }

    // Every route an operation may touch is set up first, then the situation is applied, and only
    // then is the client created. That way start-up already sees the configured configuration and
    // token answers.
    void failureTable()
    {
        QFETCH(QString, operation);
        QFETCH(Situation, situation);
        QFETCH(QStringList, routes);
        QFETCH(QString, expected);
        // Any refresh attempt in this test fails, which is what makes the RefreshFailsBefore and
        // RefreshFailsAfter401 situations end in expiry messages.
        m_cloud->routeRefresh(false);
        // Everything the operations may touch answers with success unless the situation says otherwise.
        m_cloud->server.route("GET", "/rest/v1/user_settings", 200, "[]");
        m_cloud->server.route("POST", "/rest/v1/user_settings", 201, "[{}]");
        m_cloud->server.route("POST", "/rest/v1/eye_health_daily", 201, QByteArray());
        m_cloud->server.route("GET", "/rest/v1/eye_health_daily", 200, "[]");
        m_cloud->server.route("DELETE", "/rest/v1/eye_health_daily", 204, QByteArray());
        m_cloud->server.route("POST", "/rest/v1/rpc/register_device", 200, "{}");
        m_cloud->server.route("GET", "/rest/v1/devices", 200, "[]");
        m_cloud->server.route("DELETE", "/rest/v1/devices", 204, QByteArray());
        m_cloud->server.route("GET", "/rest/v1/device_commands", 200, "[]");
        m_cloud->server.route("PATCH", "/rest/v1/device_commands", 204, QByteArray());
        if (situation == ConfigUnavailable) {
            m_cloud->server.route("GET", CloudFixture::kConfigPath, 500, "{}");
        }
        // These 401 routes are registered after the success defaults for the same method and path,
        // and the situation relies on them answering instead.
        if (situation == RefreshFailsAfter401) {
            for (const QString &route : routes) {
                // Each route string is split on the space into method and path, so a row's route
                // must be written as "METHOD /path".
                const QList<QByteArray> parts = route.toLatin1().split(' ');
                m_cloud->server.route(parts.at(0), parts.at(1), 401, jsonText("{'message':'JWT expired'}"));
            }
        }
        if (situation != SignedOut) {
            // A stale session (fresh=false) makes the client refresh before its first call, and
            // that refresh fails against the failing token endpoint.
            m_cloud->storeSession(situation != RefreshFailsBefore);
        }
        // Created only now, so its start-up sees the routes and stored session set up above.
        SupabaseClient *client = m_cloud->client();
        // Start-up: the configuration, then (signed in) the profile or the refresh that precedes it.
        QVERIFY(m_cloud->server.waitForRequests(situation == SignedOut || situation == ConfigUnavailable ? 1 : 2));
        // The operation must not find the start-up's answers still on their way: it would share them and send
        // nothing of its own.
        QVERIFY(m_cloud->network.waitUntilAnswered());
        CloudSignalLog::settle(30);
        m_cloud->server.clearRequests();

        CloudSignalLog log(client);
        invoke(client, operation);
        if (expected.isEmpty()) {
            // Silent operations: give the requests time to run their course, then show nothing came of them.
            const int requests = situation == SignedOut ? 0 : situation == RefreshFailsAfter401 ? 2 : 1;
            QVERIFY(m_cloud->server.waitForRequests(requests));
            // A longer settle than the signal branch, because here the absence of any signal is
            // the result.
            CloudSignalLog::settle(60);
            QCOMPARE(log.entries, QStringList());
        } else {
            QVERIFY(log.waitFor(1));
            CloudSignalLog::settle(30);
            QCOMPARE(log.entries, QStringList{expected});
        }
        // Signed out, the client must not contact the server at all, not even for the silent
        // operations.
        if (situation == SignedOut) {
            QCOMPARE(m_cloud->server.requests().size(), 0);
        }
        if (situation == RefreshFailsAfter401) {
            QVERIFY2(!m_cloud->server.requestsTo("POST", "/auth/v1/token").isEmpty(), "a refresh was attempted");
        }
        // Even a failed refresh leaves the client signed in; only an explicit sign-out ends the
        // session.
        QVERIFY2(client->isSignedIn() == (situation != SignedOut), "failures never end the session");
    }

    // Rows give the days requested, the answer, the limit the query should carry, and the single
    // expected signal. The expected JSON lists keys alphabetically, so it need not follow the
    // server's order.
    void recentReports_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("limit");
        QTest::addColumn<QString>("expected");
        const QByteArray rows = jsonText("[{'day_id':'2026-03-01','score':80,'screen_on_millis':60000,'computed_at':1},"
                                         "7, 'x', {'day_id':'2026-02-28','score':70}]");
        // The numbers 7 and 'x' in the answer are dropped and the two objects are kept in the
        // server's order.
        QTest::newRow("objects kept, others skipped")
            << 7 << 200 << rows << QByteArray("7")
            << jsonString("recentReportsLoaded: [{'computed_at':1,'day_id':'2026-03-01','score':80,"
                          "'screen_on_millis':60000},{'day_id':'2026-02-28','score':70}]");
        // The requested day count is kept within 1 to 30: 0 becomes limit=1 and 99 becomes
        // limit=30.
        QTest::newRow("0 days asks for 1")
            << 0 << 200 << QByteArray("[]") << QByteArray("1") << "recentReportsLoaded: []";
        QTest::newRow("99 days asks for 30")
            << 99 << 200 << QByteArray("[]") << QByteArray("30") << "recentReportsLoaded: []";
        // Reports need a JSON array. An object or unparseable text both fail with the same
        // message, unlike the settings download, which treats bad JSON as no row.
        QTest::newRow("an object is invalid") << 7 << 200 << QByteArray("{}") << QByteArray("7")
                                              << "recentReportsFailed: The report response from the cloud was invalid.";
        QTest::newRow("not json is invalid") << 7 << 200 << QByteArray("[{") << QByteArray("7")
                                             << "recentReportsFailed: The report response from the cloud was invalid.";
        // A 'message' field in an error body is shown as it is. The next row shows the fallback
        // naming the status when the body has none.
        QTest::newRow("server message shown") << 7 << 400 << jsonText("{'message':'column x does not exist'}")
                                              << QByteArray("7") << "recentReportsFailed: column x does not exist";
        QTest::newRow("status when no message") << 7 << 503 << QByteArray("<html/>") << QByteArray("7")
                                                << "recentReportsFailed: Report download failed (503).";
    }

    void recentReports()
    {
        QFETCH(int, days);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, limit);
        QFETCH(QString, expected);
        SupabaseClient *client = signedInClient();
        QVERIFY(client);
        m_cloud->server.route("GET", "/rest/v1/eye_health_daily", status, body);
        CloudSignalLog log(client);
        client->fetchRecentReports(days);
        QVERIFY(log.waitFor(1));
        QCOMPARE(log.entries, QStringList{expected});
        const RecordedRequest request = m_cloud->server.requests().first();
        // The query selects four columns, keeps only this platform's rows, orders newest day first
        // and caps the count with the clamped limit.
        QCOMPARE(request.line(), "GET /rest/v1/eye_health_daily?select=day_id,score,screen_on_millis,computed_at"
                                 "&platform=eq.linux&order=day_id.desc&limit=" +
                                     limit);
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer access-1"));
        QCOMPARE(request.header("apikey"), QByteArray("anon-key"));
        // Reads carry no Prefer header, unlike the writes in the other tests.
        QVERIFY(!request.hasHeader("Prefer"));
    }

    // The purge always reports legacyReportsPurged, but it only counts as done after the server
    // has answered it. Here the first call hits a 401 whose refresh fails, so the second call
    // sends the DELETE again. That one gets a 500, after which the third call sends nothing.
    void legacyCleanupRunsOncePerProcess()
    {
        SupabaseClient *client = signedInClient();
        QVERIFY(client);
        // The failing token endpoint is what keeps the first attempt's 401 from being repeated.
        m_cloud->routeRefresh(false);
        // The first attempt hits an expired token that cannot be refreshed: it does not count as done.
        m_cloud->server.route(
            "DELETE", "/rest/v1/eye_health_daily",
            {CannedResponse::json(401, "{}"), CannedResponse::json(500, jsonText("{'message':'boom'}"))});
        CloudSignalLog log(client);
        client->purgeLegacyReports();
        QVERIFY(log.waitFor(1));
        client->purgeLegacyReports(); // 500: a failure, but the cleanup is over for this run
        QVERIFY(log.waitFor(2));
        client->purgeLegacyReports();
        QVERIFY(log.waitFor(3));
        CloudSignalLog::settle();
        QCOMPARE(log.entries, QStringList(3, QStringLiteral("legacyReportsPurged")));
        const QList<RecordedRequest> deletes = m_cloud->server.requestsTo("DELETE", "/rest/v1/eye_health_daily");
        // Three calls but two DELETEs: the third found the cleanup already finished for this
        // client.
        QCOMPARE(deletes.size(), 2);
        // Only rows matching the platform, the exact screen-time value and an earlier day are
        // deleted; other rows are left alone.
        QCOMPARE(deletes.first().line(), QByteArray("DELETE /rest/v1/eye_health_daily?platform=eq.windows"
                                                    "&screen_on_millis=eq.17160000&day_id=lt.2026-03-01"));
        QCOMPARE(deletes.first().header("Prefer"), QByteArray("return=minimal"));
        QCOMPARE(deletes.first().header("Authorization"), QByteArray("Bearer access-1"));
    }

    // A settings download reports a payload object and its timestamp. A missing or malformed part
    // falls back to an empty object or to 0, and only an HTTP failure emits cloudSettingsFailed.
    void cloudSettingsDownload_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("row") << 200 << jsonText("[{'payload':{'intensity':40,'x':'y'},'updated_at_ms':1700000000123}]")
                             << jsonString("cloudSettingsLoaded: {'intensity':40,'x':'y'} 1700000000123");
        QTest::newRow("no timestamp") << 200 << jsonText("[{'payload':{'intensity':40}}]")
                                      << jsonString("cloudSettingsLoaded: {'intensity':40} 0");
        QTest::newRow("no row") << 200 << QByteArray("[]") << "cloudSettingsLoaded: {} 0";
        // Unparseable text in a 200 answer is read as "no row", not as a failure.
        QTest::newRow("not json counts as no row") << 200 << QByteArray("oops") << "cloudSettingsLoaded: {} 0";
        // A payload that is not an object is replaced by {}, while the row's timestamp, here 5, is
        // still reported.
        QTest::newRow("payload not an object")
            << 200 << jsonText("[{'payload':'abc','updated_at_ms':5}]") << "cloudSettingsLoaded: {} 5";
        QTest::newRow("first element not an object") << 200 << QByteArray("[3]") << "cloudSettingsLoaded: {} 0";
        QTest::newRow("failure message") << 500 << jsonText("{'message':'no table'}")
                                         << "cloudSettingsFailed: no table";
        QTest::newRow("failure status") << 404 << QByteArray()
                                        << "cloudSettingsFailed: Settings download failed (404).";
    }

    void cloudSettingsDownload()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        SupabaseClient *client = signedInClient();
        QVERIFY(client);
        m_cloud->server.route("GET", "/rest/v1/user_settings", status, body);
        CloudSignalLog log(client);
        client->fetchCloudSettings();
        QVERIFY(log.waitFor(1));
        QCOMPARE(log.entries, QStringList{expected});
        // No filter is sent, only the two columns; the request carries the user's bearer token.
        QCOMPARE(m_cloud->server.requests().first().line(),
                 QByteArray("GET /rest/v1/user_settings?select=payload,updated_at_ms"));
        QCOMPARE(m_cloud->server.requests().first().header("Authorization"), QByteArray("Bearer access-1"));
    }

    // pushCloudSettings first reads the cloud row, merges, then writes only if the row still has
    // the timestamp the caller last saw. Rows give the download's status and rows, the seen
    // timestamp, the expected signal, the write's request line and the stored payload.
    void cloudSettingsUpload_data()
    {
        QTest::addColumn<int>("mergeStatus");
        QTest::addColumn<QByteArray>("cloudRows");
        QTest::addColumn<qint64>("seenAtMs");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QByteArray>("write"); // the write's request line; empty: nothing written
        QTest::addColumn<QByteArray>("storedPayload");
        // Replacing filters on the timestamp read, so the PATCH matches nothing if another device
        // wrote in between.
        const QByteArray replace = "PATCH /rest/v1/user_settings?updated_at_ms=eq.";
        // Without a cloud row the client inserts, with ignore-duplicates so a row created in the
        // meantime is not overwritten.
        const QByteArray insert = "POST /rest/v1/user_settings?on_conflict=user_id";
        // The local payload sets intensity 40 and focus mode false. The merge keeps cloud-only
        // android_only, overwrites the cloud's 10 and true, and PATCHes with eq.500 because the
        // cloud and seen timestamps match.
        QTest::newRow("cloud-only keys stay, shared keys take the local value")
            << 200
            << jsonText("[{'payload':{'intensity':10,'android_only':'keep','is_focus_mode_enabled':true},"
                        "'updated_at_ms':500}]")
            << qint64(500) << "cloudSettingsPushed" << replace + "500"
            << jsonText("{'intensity':40,'android_only':'keep','is_focus_mode_enabled':false}");
        QTest::newRow("no cloud row: the first one")
            << 200 << QByteArray("[]") << qint64(0) << "cloudSettingsPushed" << insert
            << jsonText("{'intensity':40,'is_focus_mode_enabled':false}");
        // When the download fails nothing is written, and the message names the status.
        QTest::newRow("failed download stores nothing")
            << 500 << jsonText("[{'payload':{'android_only':'kept'}}]") << qint64(0)
            << "cloudSettingsFailed: Settings sync failed (500)." << QByteArray() << QByteArray();
        // A payload that is not an object is treated as empty and the missing timestamp as 0, so
        // the PATCH is filtered on eq.0 and stores only the local keys.
        QTest::newRow("malformed cloud row")
            << 200 << jsonText("[{'payload':[1,2]}]") << qint64(0) << "cloudSettingsPushed" << replace + "0"
            << jsonText("{'intensity':40,'is_focus_mode_enabled':false}");
        // The cloud timestamp 501 is later than the seen 500. The client hands back the cloud
        // payload and timestamp through cloudSettingsNewer and writes nothing.
        QTest::newRow("a newer copy is handed back, not overwritten")
            << 200 << jsonText("[{'payload':{'intensity':10,'x':1},'updated_at_ms':501}]") << qint64(500)
            << jsonString("cloudSettingsNewer: {'intensity':10,'x':1} 501") << QByteArray() << QByteArray();
    }

    void cloudSettingsUpload()
    {
        QFETCH(int, mergeStatus);
        QFETCH(QByteArray, cloudRows);
        QFETCH(qint64, seenAtMs);
        QFETCH(QString, outcome);
        QFETCH(QByteArray, write);
        QFETCH(QByteArray, storedPayload);
        SupabaseClient *client = signedInClient();
        QVERIFY(client);
        m_cloud->server.route("GET", "/rest/v1/user_settings", mergeStatus, cloudRows);
        m_cloud->server.route("POST", "/rest/v1/user_settings", 201, "[{}]");
        m_cloud->server.route("PATCH", "/rest/v1/user_settings", 200, "[{}]");
        CloudSignalLog log(client);
        // The local payload, the new timestamp the write must carry, and the timestamp last seen
        // from the cloud.
        client->pushCloudSettings({{QStringLiteral("intensity"), 40}, {QStringLiteral("is_focus_mode_enabled"), false}},
                                  1772352900123, seenAtMs);
        QVERIFY(log.waitFor(1));
        // Settling makes sure no late write or second signal follows the first signal.
        CloudSignalLog::settle(50);
        QCOMPARE(log.entries, QStringList{outcome});
        QList<QByteArray> expectedLines{"GET /rest/v1/user_settings?select=payload,updated_at_ms"};
        if (!write.isEmpty()) {
            expectedLines.append(write);
        }
        // The exact sequence of requests: always the merge download, then the write only when the
        // row expects one.
        QCOMPARE(m_cloud->server.requestLines(), expectedLines);
        if (write.isEmpty()) {
            return;
        }
        const RecordedRequest store = m_cloud->server.requests().last();
        // Both writes ask for the stored row back; only the insert adds ignore-duplicates.
        QCOMPARE(store.header("Prefer"), write.startsWith("POST")
                                             ? QByteArray("resolution=ignore-duplicates,return=representation")
                                             : QByteArray("return=representation"));
        QCOMPARE(store.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(store.header("Authorization"), QByteArray("Bearer access-1"));
        QCOMPARE(store.jsonBody().value(QStringLiteral("payload")).toObject(), object(storedPayload));
        // The raw text check makes sure the timestamp is written as a plain integer; the body
        // itself is printed if the check fails.
        QVERIFY2(store.body.contains("\"updated_at_ms\":1772352900123"), store.body.constData());
        // The body carries only payload and updated_at_ms.
        QCOMPARE(store.jsonBody().size(), 2);
    }

    // The row changed between the read and the write every time: the upload gives up after a few rounds.
    void cloudSettingsKeepChanging()
    {
        // The cloud timestamp 5 matches the seen 5, so every round ends in a PATCH filtered on
        // eq.5. The PATCH answers an empty array, meaning no row was written, so the client reads
        // again and retries. The cloud row never changes here, so each round repeats until the
        // attempt limit.
        SupabaseClient *client = signedInClient();
        QVERIFY(client);
        m_cloud->server.route("GET", "/rest/v1/user_settings", 200,
                              jsonText("[{'payload':{'intensity':10},'updated_at_ms':5}]"));
        m_cloud->server.route("PATCH", "/rest/v1/user_settings", 200, "[]");
        CloudSignalLog log(client);
        client->pushCloudSettings({{QStringLiteral("intensity"), 40}}, 9, 5);
        QVERIFY(log.waitFor(1));
        CloudSignalLog::settle(50);
        QCOMPARE(log.entries,
                 QStringList{QStringLiteral("cloudSettingsFailed: The settings kept changing on another device.")});
        // One PATCH per attempt, so the count equals SettingsClient::kWriteAttempts.
        QCOMPARE(m_cloud->server.requestsTo("PATCH", "/rest/v1/user_settings").size(),
                 qsizetype(SettingsClient::kWriteAttempts));
    }

    // With no cloud row the store is a POST; a failing POST reports its 'message' or else the
    // status.
    void cloudSettingsUploadFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("message") << 409 << jsonText("{'message':'conflict'}") << "cloudSettingsFailed: conflict";
        QTest::newRow("status") << 500 << QByteArray() << "cloudSettingsFailed: Settings sync failed (500).";
    }

    void cloudSettingsUploadFailure()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        SupabaseClient *client = signedInClient();
        QVERIFY(client);
        m_cloud->server.route("GET", "/rest/v1/user_settings", 200, "[]");
        m_cloud->server.route("POST", "/rest/v1/user_settings", status, body);
        CloudSignalLog log(client);
        client->pushCloudSettings({{QStringLiteral("intensity"), 40}}, 5);
        QVERIFY(log.waitFor(1));
        QCOMPARE(log.entries, QStringList{expected});
    }

    // A device id is made only when first needed and persisted with the session. It stays the same
    // across sign-out, a new client and a new sign-in.
    void deviceIdIsCreatedOnceAndKept()
    {
        SupabaseClient *client = signedInClient();
        QVERIFY(client);
        // The stored session has no device id yet, so none is reported before registration.
        QCOMPARE(client->deviceId(), QString());
        m_cloud->server.route("POST", "/rest/v1/rpc/register_device", 200,
                              jsonText("{'device_id':'x','platform':'linux','label':'test-host'}"));
        CloudSignalLog log(client);
        client->registerDevice();
        QVERIFY(log.waitFor(1));
        // The server's answer is passed on as the signal's object, but its device_id 'x' does not
        // replace the id the client generated, as the check below shows.
        QCOMPARE(log.entries,
                 QStringList{jsonString("deviceRegistered: {'device_id':'x','label':'test-host','platform':'linux'}")});
        const QString id = client->deviceId();
        // The generated id must be a lowercase random UUID: version nibble 4 and variant nibble 8,
        // 9, a or b.
        QVERIFY2(
            QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                .match(id)
                .hasMatch(),
            qPrintable(id));
        // Reading the session back from the store shows the id was persisted, not only kept in
        // memory.
        QCOMPARE(CloudSession::load(*TempStore::open()).deviceId, id);
        const RecordedRequest request = m_cloud->server.requests().first();
        QCOMPARE(request.line(), QByteArray("POST /rest/v1/rpc/register_device"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer access-1"));
        // The registration RPC takes its arguments as p_-prefixed fields: the id, the platform and
        // the host label.
        QCOMPARE(request.jsonBody(),
                 (QJsonObject{{"p_device_id", id}, {"p_platform", "linux"}, {"p_label", "test-host"}}));

        // A later start, and a sign-out followed by a new sign-in, send the same id.
        client->signOut();
        m_cloud->destroyClient();
        // signedInClient stores a new session without a device id argument, yet the client must
        // still report the earlier id.
        client = signedInClient();
        QVERIFY(client);
        QCOMPARE(client->deviceId(), id);
        client->registerDevice();
        QVERIFY(m_cloud->server.waitForRequests(1));
        QCOMPARE(m_cloud->server.requests().first().jsonBody().value(QStringLiteral("p_device_id")).toString(), id);
    }

    // Columns: the operation, the route to override, its answer, the expected request line and
    // Prefer header (empty when none is sent), and the single expected signal.
    void deviceOperations_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("route");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("requestLine");
        QTest::addColumn<QByteArray>("prefer");
        QTest::addColumn<QString>("expected");
        const QByteArray list = "GET /rest/v1/devices?select=device_id,platform,label,created_at,last_seen_at"
                                "&order=last_seen_at.desc";
        // The null element is dropped from the device list and the object is passed on.
        QTest::newRow("list") << "fetchDeviceState" << QByteArray("GET /rest/v1/devices") << 200
                              << jsonText("[{'device_id':'a','platform':'android'},null]") << list << QByteArray()
                              << jsonString("deviceStateLoaded: [{'device_id':'a','platform':'android'}]");
        // Unlike reports, a device list that is not an array loads as empty instead of failing.
        QTest::newRow("list not an array")
            << "fetchDeviceState" << QByteArray("GET /rest/v1/devices") << 200 << jsonText("{'device_id':'a'}") << list
            << QByteArray() << "deviceStateLoaded: []";
        QTest::newRow("list failure") << "fetchDeviceState" << QByteArray("GET /rest/v1/devices") << 500 << QByteArray()
                                      << list << QByteArray() << "deviceStateFailed: Device list failed (500).";
        // A 204 with no body counts as success, and the signal carries the removed id.
        QTest::newRow("remove") << "removeDevice" << QByteArray("DELETE /rest/v1/devices") << 204 << QByteArray()
                                << QByteArray("DELETE /rest/v1/devices?device_id=eq.dev-9")
                                << QByteArray("return=minimal") << "deviceRemoved: dev-9";
        QTest::newRow("remove failure") << "removeDevice" << QByteArray("DELETE /rest/v1/devices") << 403
                                        << jsonText("{'message':'permission denied'}")
                                        << QByteArray("DELETE /rest/v1/devices?device_id=eq.dev-9")
                                        << QByteArray("return=minimal") << "deviceRemovalFailed: permission denied";
        QTest::newRow("remove failure status")
            << "removeDevice" << QByteArray("DELETE /rest/v1/devices") << 500 << QByteArray()
            << QByteArray("DELETE /rest/v1/devices?device_id=eq.dev-9") << QByteArray("return=minimal")
            << "deviceRemovalFailed: Could not remove that device (500).";
        QTest::newRow("registration failure")
            << "registerDevice" << QByteArray("POST /rest/v1/rpc/register_device") << 404 << QByteArray()
            << QByteArray("POST /rest/v1/rpc/register_device") << QByteArray()
            << "deviceRegistrationFailed: Could not register this PC (404).";
        // A registration answer that is not an object still counts as success, reported as {}.
        QTest::newRow("registration answer not an object")
            << "registerDevice" << QByteArray("POST /rest/v1/rpc/register_device") << 200 << QByteArray("[1]")
            << QByteArray("POST /rest/v1/rpc/register_device") << QByteArray() << "deviceRegistered: {}";
    }

    void deviceOperations()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, route);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, requestLine);
        QFETCH(QByteArray, prefer);
        QFETCH(QString, expected);
        // With "own-id" stored, registerDevice has an id and need not create one.
        SupabaseClient *client = signedInClient(true, QStringLiteral("own-id"));
        QVERIFY(client);
        const QList<QByteArray> parts = route.split(' ');
        m_cloud->server.route(parts.at(0), parts.at(1), status, body);
        CloudSignalLog log(client);
        invoke(client, operation);
        QVERIFY(log.waitFor(1));
        QCOMPARE(log.entries, QStringList{expected});
        const RecordedRequest request = m_cloud->server.requests().first();
        QCOMPARE(request.line(), requestLine);
        QCOMPARE(request.header("Prefer"), prefer);
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer access-1"));
    }

    // An empty id makes both calls return at once: no request goes out and no signal is emitted.
    void removingNothingSendsNothing()
    {
        SupabaseClient *client = signedInClient();
        QVERIFY(client);
        CloudSignalLog log(client);
        client->removeDevice(QString());
        client->completeCommand(QString(), true, QString());
        CloudSignalLog::settle();
        QCOMPARE(log.entries, QStringList());
        QCOMPARE(m_cloud->server.requests().size(), 0);
    }

    void commandPoll_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // 'junk' is dropped, and the commands keep the order the server sent, which the query asks
        // to be oldest first.
        QTest::newRow("commands, oldest first as sent")
            << 200
            << jsonText("[{'id':'c1','command':'set_intensity','payload':{'value':'35'},'created_at':'t1'},'junk']")
            << jsonString("pendingCommandsLoaded: "
                          "[{'command':'set_intensity','created_at':'t1','id':'c1','payload':{'value':'35'}}]");
        QTest::newRow("none") << 200 << QByteArray("[]") << "pendingCommandsLoaded: []";
        // A failed poll emits nothing, so an empty expected value means no signal.
        QTest::newRow("server error is silent") << 500 << jsonText("{'message':'x'}") << "";
        // A body that is not an array loads as an empty list.
        QTest::newRow("malformed is empty") << 200 << QByteArray("{\"id\":1}") << "pendingCommandsLoaded: []";
    }

    void commandPoll()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        // A fixed id, so the query can be checked character for character.
        SupabaseClient *client = signedInClient(true, QStringLiteral("0f0e0d0c-0000-4000-8000-000000000001"));
        QVERIFY(client);
        m_cloud->server.route("GET", "/rest/v1/device_commands", status, body);
        CloudSignalLog log(client);
        client->fetchPendingCommands();
        // The poll may stay silent, so the test waits for the request rather than a signal.
        QVERIFY(m_cloud->server.waitForRequests(1));
        CloudSignalLog::settle();
        QCOMPARE(log.entries, expected.isEmpty() ? QStringList() : QStringList{expected});
        const RecordedRequest request = m_cloud->server.requests().first();
        // The poll asks only for pending commands aimed at this device, oldest first.
        QCOMPARE(request.line(), QByteArray("GET /rest/v1/device_commands?select=id,command,payload,created_at"
                                            "&target_device_id=eq.0f0e0d0c-0000-4000-8000-000000000001"
                                            "&status=eq.pending&order=created_at.asc"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer access-1"));
    }

    // With no device id stored, a poll makes one, persists it and uses it in the query.
    void pollCreatesTheDeviceId()
    {
        SupabaseClient *client = signedInClient();
        QVERIFY(client);
        client->fetchPendingCommands();
        QVERIFY(m_cloud->server.waitForRequests(1));
        QVERIFY(!client->deviceId().isEmpty());
        QCOMPARE(CloudSession::load(*TempStore::open()).deviceId, client->deviceId());
        QVERIFY(
            m_cloud->server.requests().first().query.contains("target_device_id=eq." + client->deviceId().toLatin1()));
    }

    // Rows map a completion to the record the PATCH must send. Success gives status 'done', and
    // any error text is left out. Failure gives 'failed' with the error when one is given, and no
    // error field when it is null.
    void commandCompletion_data()
    {
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QByteArray>("record");
        QTest::newRow("done") << true << QString()
                              << jsonText("{'status':'done','completed_at':'2026-03-01T08:15:00Z'}");
        QTest::newRow("done ignores an error text")
            << true << "ignored" << jsonText("{'status':'done','completed_at':'2026-03-01T08:15:00Z'}");
        // Inside jsonText, \\' stands for a quote within a string, so the record's error matches
        // the double-quoted word in the error text.
        QTest::newRow("failed with error") << false << "Unsupported command \"reboot\"."
                                           << jsonText("{'status':'failed','completed_at':'2026-03-01T08:15:00Z','"
                                                       "error':'Unsupported command \\'reboot\\'.'}");
        QTest::newRow("failed without error")
            << false << QString() << jsonText("{'status':'failed','completed_at':'2026-03-01T08:15:00Z'}");
    }

    void commandCompletion()
    {
        QFETCH(bool, success);
        QFETCH(QString, error);
        QFETCH(QByteArray, record);
        SupabaseClient *client = signedInClient();
        QVERIFY(client);
        m_cloud->server.route("PATCH", "/rest/v1/device_commands", 204, QByteArray());
        CloudSignalLog log(client);
        client->completeCommand(QStringLiteral("cmd-7"), success, error);
        QVERIFY(m_cloud->server.waitForRequests(1));
        CloudSignalLog::settle();
        // Completion never emits a signal, on success or failure.
        QCOMPARE(log.entries, QStringList());
        const RecordedRequest request = m_cloud->server.requests().first();
        // The PATCH is filtered on the command id and asks for no row back.
        QCOMPARE(request.line(), QByteArray("PATCH /rest/v1/device_commands?id=eq.cmd-7"));
        QCOMPARE(request.header("Prefer"), QByteArray("return=minimal"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer access-1"));
        QCOMPARE(request.jsonBody(), object(record));
    }

    // A 401 on completion is refreshed once and repeated with the new token and an identical body.
    void completionRepeatsAfterRefresh()
    {
        SupabaseClient *client = signedInClient();
        QVERIFY(client);
        m_cloud->routeRefresh(true);
        m_cloud->server.route("PATCH", "/rest/v1/device_commands",
                              {CannedResponse::json(401, "{}"), CannedResponse::json(204, QByteArray())});
        client->completeCommand(QStringLiteral("cmd-7"), true, QString());
        QVERIFY(m_cloud->server.waitForRequests(3));
        CloudSignalLog::settle();
        QCOMPARE(m_cloud->server.requestLines(), (QList<QByteArray>{"PATCH /rest/v1/device_commands?id=eq.cmd-7",
                                                                    "POST /auth/v1/token?grant_type=refresh_token",
                                                                    "PATCH /rest/v1/device_commands?id=eq.cmd-7"}));
        QCOMPARE(m_cloud->server.requests().last().header("Authorization"), QByteArray("Bearer access-2"));
        QCOMPARE(m_cloud->server.requests().last().jsonBody(), m_cloud->server.requests().first().jsonBody());
    }

    // A reply that never comes or exceeds the size limit fails like a network error, with status 0
    // in the message. The purge still emits its one signal.
    void unansweredOrOversizedReplies_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("route");
        QTest::addColumn<bool>("silent"); // the server accepts and never answers; else it sends a huge body
        QTest::addColumn<QString>("expected");
        const QByteArray reports = "GET /rest/v1/eye_health_daily";
        QTest::newRow("sync, silent server") << "syncDailyReport" << QByteArray("POST /rest/v1/eye_health_daily")
                                             << true << "syncFailed: Sync failed (0).";
        QTest::newRow("reports, silent server")
            << "fetchRecentReports" << reports << true << "recentReportsFailed: Report download failed (0).";
        // The body is a valid JSON array, so this failure comes from its size, not from parsing.
        QTest::newRow("reports, huge body")
            << "fetchRecentReports" << reports << false << "recentReportsFailed: Report download failed (0).";
        QTest::newRow("settings, huge body") << "fetchCloudSettings" << QByteArray("GET /rest/v1/user_settings")
                                             << false << "cloudSettingsFailed: Settings download failed (0).";
        QTest::newRow("devices, silent server") << "fetchDeviceState" << QByteArray("GET /rest/v1/devices") << true
                                                << "deviceStateFailed: Device list failed (0).";
        QTest::newRow("purge, silent server")
            << "purgeLegacyReports" << QByteArray("DELETE /rest/v1/eye_health_daily") << true << "legacyReportsPurged";
    }

    void unansweredOrOversizedReplies()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, route);
        QFETCH(bool, silent);
        QFETCH(QString, expected);
        SupabaseClient *client = signedInClient();
        QVERIFY(client);
        // A 400 ms time-out keeps the silent cases short; the 64 KiB limit is far below the body
        // sent in the other rows.
        client->http().setTimeoutMs(400);
        client->http().setReplyLimit(64 * 1024);
        const QList<QByteArray> parts = route.split(' ');
        // "[" plus 204800 spaces plus "]" is about 200 KiB of valid JSON, more than three times
        // the limit.
        CannedResponse answer = CannedResponse::json(200, "[" + QByteArray(200 * 1024, ' ') + "]");
        if (silent) {
            answer = CannedResponse::silent();
        }
        m_cloud->server.route(parts.at(0), parts.at(1), {answer});
        CloudSignalLog log(client);
        QElapsedTimer timer;
        timer.start();
        invoke(client, operation);
        // The 4-second wait leaves room for the time-out plus event-loop delays.
        QVERIFY(log.waitFor(1, 4000));
        CloudSignalLog::settle();
        QCOMPARE(log.entries, QStringList{expected});
        if (silent) {
            // 350 ms, a margin under the 400 ms time-out, shows the call ended by timing out
            // rather than by an early error.
            QVERIFY2(timer.elapsed() >= 350, "ended by the time-out");
        }
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSupabaseData)
#include "tst_supabasedata.moc"
