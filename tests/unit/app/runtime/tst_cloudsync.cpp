/*
 * Drives CloudSync, which is built over AppState and the cloud client, against the fixture's
 * recording server and fake network, and checks the requests it sends and the state it exposes.
 * init gives each test a fresh fixture, and build then makes the state and sync, optionally over a
 * stored session. settleAndForget waits out start-up traffic and clears both logs, so later checks
 * see only what the test itself caused. Timers are driven through fire instead of waiting their
 * intervals, and client signals are sometimes emitted by hand to feed results without a server
 * round trip.
 */
#include "CloudFixture.h"
#include "JsonText.h"
#include "StandInBackend.h"
#include "TempStore.h"
#include "app/runtime/CloudSync.h"
#include "cloud/CloudSession.h"
#include "cloud/CloudSettingsSync.h"
#include "state/AppState.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <ctime>

// The main window's cloud work against a recording server: the report row and its timer, the order of requests
// after sign-in, settings change detection and its debounce, applying the cloud copy, remote commands and the
// state the pages show.
class TestCloudSync : public QObject {
    Q_OBJECT

private:
    // Owns the recording server, the network log, the clock, the stored session and the client the
    // sync is built on; init recreates it for each test.
    std::unique_ptr<CloudFixture> m_cloud;
    std::unique_ptr<AppState> m_state;
    // Holds references to the state and the client, so it has to be destroyed before either of
    // them (see cleanup).
    std::unique_ptr<CloudSync> m_sync;

    // State and sync on the fixture's store and clock; a stored session first when `signedIn`.
    void build(bool signedIn)
    {
        // Stored before the state and sync exist, so the client already holds a session when the
        // sync attaches to it.
        if (signedIn) {
            m_cloud->storeSession(true, QStringLiteral("0f0e0d0c-0000-4000-8000-000000000001"));
        }
        // The state reads time from the fixture clock, which pins the report's day and computed_at
        // to known values.
        m_state = std::make_unique<AppState>(nullptr, &m_cloud->clock);
        m_sync = std::make_unique<CloudSync>(*m_state, *m_cloud->client());
    }

    // Waits for the requests already on their way, then forgets them.
    void settleAndForget(int milliseconds = 150)
    {
        // The plain wait lets queued timers and start-up requests get sent; waitUntilAnswered then
        // blocks until the sent requests have their replies, so none leaks into the next step.
        QTest::qWait(milliseconds);
        QVERIFY(m_cloud->network.waitUntilAnswered());
        // The server's recorded requests and the network's sent lines are separate lists and tests
        // compare against both, so both are cleared.
        m_cloud->server.clearRequests();
        m_cloud->network.sent.clear();
    }

    // Runs the timer's slot as its time-out would.
    static void fire(QTimer *timer) { QVERIFY(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection)); }

    // Signs in with password credentials and reports whether signedIn arrived within five seconds;
    // the spy exists before the call, so a fast answer is not missed.
    bool signIn()
    {
        QSignalSpy signedIn(m_cloud->client(), &SupabaseClient::signedIn);
        m_cloud->client()->signIn(QStringLiteral("ada@example.com"), QStringLiteral("pw"));
        return signedIn.wait(5000);
    }

private slots:
    void initTestCase()
    {
        // The status line shows local time.
        qputenv("TZ", "Europe/Berlin");
        // tzset makes the C library reread TZ after the change, so formatted local times use the
        // fixed zone rather than the machine's.
        tzset();
    }

    void init()
    {
        // A fresh fixture per test keeps recorded requests, routes and stored data from leaking
        // between tests.
        m_cloud = std::make_unique<CloudFixture>();
        // Sets up the account routes; individual tests route single paths afterwards to change
        // their answers.
        m_cloud->routeAccountBackend();
    }
    void cleanup()
    {
        // Torn down in reverse of construction: the sync refers to the state and the client, and
        // the state uses the fixture's clock, so each goes before what it points at.
        m_sync.reset();
        m_state.reset();
        m_cloud.reset();
    }

    void timers()
    {
        // Signed out on purpose: the report timer runs even then, while the poll timer waits for a
        // sign-in.
        build(false);
        // 900000 ms is a 15-minute repeating report, the push timer is a one-second single-shot
        // debounce, and the poll would run every 15 seconds once started.
        QCOMPARE(m_sync->reportTimer()->interval(), 900000);
        QVERIFY(m_sync->reportTimer()->isActive());
        QVERIFY(!m_sync->reportTimer()->isSingleShot());
        QCOMPARE(m_sync->settings().pushTimer()->interval(), 1000);
        QVERIFY(m_sync->settings().pushTimer()->isSingleShot());
        QCOMPARE(m_sync->commandPollTimer()->interval(), 15000);
        QVERIFY(!m_sync->commandPollTimer()->isActive());
    }

    void signedOutSendsNothing()
    {
        build(false);
        settleAndForget();
        // Each way of sending is tried in turn: the report timer, a settings change, a direct push
        // and a command poll.
        fire(m_sync->reportTimer());
        // Flipping between 50 and 60 guarantees a real change whatever the start value is, so only
        // the signed-out state can explain an idle push timer.
        m_state->setFilterIntensity(m_state->filterIntensity() == 50 ? 60 : 50);
        QVERIFY(!m_sync->settings().pushTimer()->isActive());
        m_sync->settings().push();
        fire(m_sync->commandPollTimer());
        QTest::qWait(150);
        // The network log must stay empty: no request of any kind was sent.
        QCOMPARE(m_cloud->network.sent, QByteArrayList());
    }

    void reportRow_data()
    {
        // Running once with the switches on and once off checks every flag in the row against both
        // values.
        QTest::addColumn<bool>("switches");
        QTest::newRow("switches on") << true;
        QTest::newRow("switches off") << false;
    }

    void reportRow()
    {
        QFETCH(bool, switches);
        // The version string set here is what the row reports as app_version_name.
        QCoreApplication::setApplicationVersion(QStringLiteral("4.5.6"));
        build(true);
        m_state->setProtectionEnabled(switches);
        m_state->setBreakReminderEnabled(switches);
        m_state->setRelaxEyesReminderEnabled(!switches);
        m_state->setGamingModeEnabled(switches);
        m_state->setFocusEnabled(!switches);
        m_state->recordActiveTick(150); // 2.5 minutes: the row counts whole minutes
        settleAndForget();

        // Firing the report timer sends the daily upsert; the first POST to the report table is
        // the row checked.
        fire(m_sync->reportTimer());
        QVERIFY(m_cloud->server.waitForRequests(1));
        const RecordedRequest upsert = m_cloud->server.requestsTo("POST", "/rest/v1/eye_health_daily").value(0);
        // The 150-second tick becomes 2 whole minutes, so screen_on_millis is 2 × 60000 = 120000;
        // computed_at comes from the fixture clock and the score from the state itself.
        const QJsonObject expected{{"day_id", "2026-03-01"},
                                   {"score", m_state->healthScore()},
                                   {"computed_at", m_cloud->nowMs()},
                                   {"app_version_name", "4.5.6"},
                                   {"app_version_code", 1},
                                   {"protection_enabled", switches},
                                   {"break_reminder_enabled", switches},
                                   {"relax_eyes_reminder_enabled", !switches},
                                   {"focus_mode_enabled", switches},
                                   {"screen_on_millis", 120000},
                                   {"platform", "linux"}};
        // The body is compared as a whole object, so any extra or missing field fails the row.
        QCOMPARE(upsert.jsonBody(), expected);
    }

    void requestsRightAfterSignIn()
    {
        // Starts signed out so the sign-in itself and everything that follows it land in the log.
        build(false);
        settleAndForget();
        // The clean-up answers late; the recent reports must wait for it. The upsert fails, so nothing else
        // asks for them.
        m_cloud->server.route("POST", "/rest/v1/eye_health_daily", 500, "{}");
        // A 204 with no body, answered only after 400 ms, which is longer than the 200 ms wait
        // below.
        CannedResponse lateDelete = CannedResponse::json(204, QByteArray());
        lateDelete.delayMs = 400;
        m_cloud->server.route("DELETE", "/rest/v1/eye_health_daily", {lateDelete});
        QVERIFY(signIn());
        QTest::qWait(200);
        // Within 200 ms seven requests go out in this order: token, report upsert, clean-up
        // delete, device registration, device list, settings and pending commands; the
        // recent-reports read is still held back by the unanswered delete.
        QCOMPARE(m_cloud->network.sent,
                 (QByteArrayList{
                     "POST /auth/v1/token?grant_type=password",
                     "POST /rest/v1/eye_health_daily?on_conflict=user_id,day_id,platform",
                     "DELETE "
                     "/rest/v1/eye_health_daily?platform=eq.windows&screen_on_millis=eq.17160000&day_id=lt.2026-03-01",
                     "POST /rest/v1/rpc/register_device",
                     "GET /rest/v1/devices?select=device_id,platform,label,created_at,last_seen_at"
                     "&order=last_seen_at.desc",
                     "GET /rest/v1/user_settings?select=payload,updated_at_ms",
                     "GET /rest/v1/device_commands?select=id,command,payload,created_at&target_device_id=eq." +
                         m_cloud->client()->deviceId().toLatin1() + "&status=eq.pending&order=created_at.asc"}));
        // The sign-in has also started the command poll.
        QVERIFY(m_sync->commandPollTimer()->isActive());
        // Once the delayed delete answers, the eighth request is the recent-reports read.
        QTRY_COMPARE(m_cloud->network.sent.size(), 8);
        QVERIFY(m_cloud->network.sent.last().startsWith("GET /rest/v1/eye_health_daily?select="));
        // A further wait shows nothing else follows, since the failed upsert does not ask for
        // reports again.
        QTest::qWait(150);
        QCOMPARE(m_cloud->network.sent.size(), 8);
    }

    void successfulUpsertAsksForRecentReports()
    {
        build(true);
        settleAndForget();
        // Pushing directly after settling means the recent-reports read seen next is caused by
        // this upsert's success alone.
        m_sync->pushDailyReport();
        QTRY_COMPARE(m_cloud->server.requestsTo("GET", "/rest/v1/eye_health_daily").size(), 1);
        // The status line then names the account and the local time of the report sync, in the
        // zone set in initTestCase.
        QCOMPARE(m_sync->cloudStatus(), QStringLiteral("Signed in as ada@example.com · report synced at 09:15"));
    }

    void storedSessionStartsTheAccountWork()
    {
        build(true);
        settleAndForget();
        // The spy exists before the start, so the emission inside startWithStoredSession is
        // counted.
        QSignalSpy reports(m_sync.get(), &CloudSync::reportsChanged);
        m_sync->startWithStoredSession();
        // reportsChanged arrives synchronously, once, before any reply.
        QCOMPARE(reports.size(), 1);
        // Seven requests: upsert, recent reports, registration, device list, settings and pending
        // commands, then recent reports again once the upsert succeeds.
        QTRY_COMPARE(m_cloud->network.sent.size(), 7);
        // The extra wait proves no eighth request follows.
        QTest::qWait(100);
        const QByteArrayList sent = m_cloud->network.sent;
        QCOMPARE(sent.size(), 7);
        QVERIFY2(sent.at(6).startsWith("GET /rest/v1/eye_health_daily?select="), "the successful upsert asks again");
        QCOMPARE(sent.at(0), QByteArray("POST /rest/v1/eye_health_daily?on_conflict=user_id,day_id,platform"));
        QVERIFY(sent.at(1).startsWith("GET /rest/v1/eye_health_daily?select="));
        QCOMPARE(sent.at(2), QByteArray("POST /rest/v1/rpc/register_device"));
        QVERIFY(sent.at(3).startsWith("GET /rest/v1/devices?"));
        QVERIFY(sent.at(4).startsWith("GET /rest/v1/user_settings?"));
        QVERIFY(sent.at(5).startsWith("GET /rest/v1/device_commands?"));
        QVERIFY2(!sent.join(' ').contains("DELETE"), "no legacy clean-up at start-up");
        QVERIFY(m_sync->commandPollTimer()->isActive());
    }

    void downloadedSettingsAreApplied()
    {
        // Routed before build, so every settings download in this test gets this row.
        m_cloud->server.route("GET", "/rest/v1/user_settings", 200,
                              jsonText("[{'payload':{'intensity':66},'updated_at_ms':1772352000000}]"));
        build(true);
        settleAndForget();
        m_sync->startWithStoredSession();
        // QTRY polls because the payload reaches the state only after the reply is handled.
        QTRY_COMPARE(m_state->filterIntensity(), 66);
        // The row's updated_at_ms is kept as the applied mark, read back through a newly opened
        // store rather than through the sync.
        QCOMPARE(CloudSession::cloudSettingsAppliedAtMs(*TempStore::open()), qint64(1772352000000));
    }

    void commands_data()
    {
        // Each row gives the rows the poll returns and the expected end state, starting from
        // intensity 20 with protection on.
        QTest::addColumn<QByteArray>("commands");
        QTest::addColumn<QByteArrayList>("completions"); // "id record" for every PATCH, in order
        QTest::addColumn<int>("intensity");
        QTest::addColumn<bool>("protection");
        QTest::addColumn<int>("relaxRequests");
        // Shared part of every expected completion body.
        const QByteArray at = "'completed_at':'2026-03-01T08:15:00Z'";
        // A value given as text is still applied as a number: '35' sets intensity 35.
        QTest::newRow("intensity as text")
            << jsonText("[{'id':'c1','command':'set_intensity','payload':{'value':'35'}}]")
            << QByteArrayList{"c1 " + jsonText("{'status':'done'," + at + "}")} << 35 << true << 0;
        // An empty payload counts as disabled, so protection goes from on to off.
        QTest::newRow("protection without a value turns it off")
            << jsonText("[{'id':'c2','command':'set_protection','payload':{}}]")
            << QByteArrayList{"c2 " + jsonText("{'status':'done'," + at + "}")} << 20 << false << 0;
        // start_relax changes no setting and emits relaxReminderRequested once.
        QTest::newRow("relax") << jsonText("[{'id':'c3','command':'start_relax','payload':{}}]")
                               << QByteArrayList{"c3 " + jsonText("{'status':'done'," + at + "}")} << 20 << true << 1;
        // Command names are matched exactly, so a capitalised name is unsupported and its
        // completion fails with an error naming it.
        QTest::newRow("unknown command fails with its name")
            << jsonText("[{'id':'c4','command':'Set_Intensity','payload':{'value':90}}]")
            << QByteArrayList{"c4 " + jsonText("{'status':'failed'," + at +
                                               ",'error':'Unsupported command \\'Set_Intensity\\'.'}")}
            << 20 << true << 0;
        // A missing id and an empty id are both skipped: nothing is claimed or completed and
        // nothing changes.
        QTest::newRow("row without id is skipped")
            << jsonText("[{'command':'set_intensity','payload':{'value':90}},{'id':'','command':'start_relax'}]")
            << QByteArrayList() << 20 << true << 0;
        // Commands run in list order, so the later value 90 is the one left.
        QTest::newRow("several, in order") << jsonText("[{'id':'a','command':'set_intensity','payload':{'value':10}},"
                                                       "{'id':'b','command':'set_intensity','payload':{'value':90}}]")
                                           << QByteArrayList{"a " + jsonText("{'status':'done'," + at + "}"),
                                                             "b " + jsonText("{'status':'done'," + at + "}")}
                                           << 90 << true << 0;
    }

    void commands()
    {
        QFETCH(QByteArray, commands);
        QFETCH(QByteArrayList, completions);
        QFETCH(int, intensity);
        QFETCH(bool, protection);
        QFETCH(int, relaxRequests);
        build(true);
        // Known start values, so each row's expected state differs from the start only where its
        // command acts.
        m_state->setFilterIntensity(20);
        m_state->setProtectionEnabled(true);
        settleAndForget();
        // Routed after settling, so only the poll below returns these rows.
        m_cloud->server.route("GET", "/rest/v1/device_commands", 200, commands);
        QSignalSpy relax(m_sync.get(), &CloudSync::relaxReminderRequested);

        fire(m_sync->commandPollTimer());
        // Each command costs a claim and a completion PATCH after the single poll GET: two
        // commands wait for 1 + 2 × 2 = 5 requests, a skipped row for just 1.
        QVERIFY(m_cloud->server.waitForRequests(1 + 2 * int(completions.size())));
        QTest::qWait(100);
        QCOMPARE(m_state->filterIntensity(), intensity);
        QCOMPARE(m_state->protectionEnabled(), protection);
        QCOMPARE(relax.size(), relaxRequests);
        QByteArrayList sent;
        int claims = 0;
        // PATCHes split in two: those whose query ends in the pending filter are claims, the rest
        // are completions keyed by the id after 'id=eq.'.
        for (const RecordedRequest &patch : m_cloud->server.requestsTo("PATCH", "/rest/v1/device_commands")) {
            if (patch.query.endsWith("&status=eq.pending")) {
                ++claims; // each command is claimed before it runs
                // A claim moves the row to executing and asks for the updated row back.
                QCOMPARE(patch.jsonBody().value(QStringLiteral("status")).toString(), QStringLiteral("executing"));
                QCOMPARE(patch.header("prefer"), QByteArray("return=representation"));
                continue;
            }
            sent.append(patch.query.mid(QByteArray("id=eq.").size()) + ' ' +
                        QJsonDocument(patch.jsonBody()).toJson(QJsonDocument::Compact));
        }
        // One claim for each completion.
        QCOMPARE(claims, int(completions.size()));
        QByteArrayList expected;
        // Both sides go through QJsonDocument in compact form, so the comparison ignores spacing
        // and key order in the written expectations.
        for (const QByteArray &completion : completions) {
            const qsizetype space = completion.indexOf(' ');
            expected.append(completion.left(space) + ' ' +
                            QJsonDocument::fromJson(completion.mid(space + 1)).toJson(QJsonDocument::Compact));
        }
        QCOMPARE(sent, expected);
    }

    // The completion takes longer than the time until the next poll: the command still runs once.
    void slowCompletionRunsOnce_data()
    {
        QTest::addColumn<bool>("claimsUnknown");
        QTest::newRow("claimed on the server") << false;
        QTest::newRow("backend without claims") << true;
    }

    void slowCompletionRunsOnce()
    {
        QFETCH(bool, claimsUnknown);
        StandInBackend backend(m_cloud->server);
        // 800 ms for the completion outlasts the three polls below, spaced 100 ms apart, so the
        // command is unfinished while they run.
        backend.completionDelayMs = 800;
        backend.claimsUnknown = claimsUnknown;
        backend.commands.append({QStringLiteral("r1"), QStringLiteral("start_relax"), QJsonObject()});
        build(true);
        settleAndForget();
        QSignalSpy relax(m_sync.get(), &CloudSync::relaxReminderRequested);
        fire(m_sync->commandPollTimer());
        // The first poll runs the command once.
        QTRY_COMPARE(relax.size(), 1);
        // Three more polls arrive while the completion is outstanding; none may run it again.
        for (int poll = 0; poll < 3; ++poll) {
            fire(m_sync->commandPollTimer());
            QTest::qWait(100);
        }
        QTRY_COMPARE(backend.commands.first().status, QStringLiteral("done"));
        fire(m_sync->commandPollTimer());
        QTest::qWait(150);
        QCOMPARE(relax.size(), 1);
        // 1 + 3 + 1 = 5 polls were sent, so each fired timer produced a GET and the count check
        // above covers all of them.
        QCOMPARE(m_cloud->server.requestsTo("GET", "/rest/v1/device_commands").size(), 5);
    }

    // Another computer claimed the command first: it does not run here.
    void commandClaimedElsewhereDoesNotRun()
    {
        StandInBackend backend(m_cloud->server);
        backend.commands.append(
            {QStringLiteral("p1"), QStringLiteral("set_protection"), QJsonObject{{QStringLiteral("enabled"), false}}});
        build(true);
        m_state->setProtectionEnabled(true);
        settleAndForget();
        // Marked after settling, so the poll still lists p1 as pending but the claim is refused.
        backend.claimedElsewhere.append(QStringLiteral("p1"));
        // A direct fetch starts the poll without the timer.
        m_cloud->client()->fetchPendingCommands();
        QVERIFY(m_cloud->server.waitForRequests(2)); // the poll finds it pending; the claim comes too late
        QVERIFY(m_cloud->network.waitUntilAnswered());
        QTest::qWait(100);
        // The command would disable protection; protection still on shows it did not run.
        QVERIFY(m_state->protectionEnabled());
        // Nothing is left in the claimed set after the refusal.
        QVERIFY(m_sync->claimedCommands().isEmpty());
        // The single PATCH is the refused claim, and no completion follows it.
        QCOMPARE(m_cloud->server.requestsTo("PATCH", "/rest/v1/device_commands").size(), 1);
    }

    // Settings that could not be fetched are named on the status line until a retry succeeds.
    void settingsProblemOnTheStatusLine()
    {
        // Canned answers are used in order: a 503 first, then an empty list for the retry.
        m_cloud->server.route("GET", "/rest/v1/user_settings",
                              {CannedResponse::json(503, QByteArray()), CannedResponse::json(200, "[]")});
        build(true);
        settleAndForget();
        // start triggers the first download, which gets the 503.
        m_sync->settings().start();
        QTRY_COMPARE(m_sync->cloudStatus(), QStringLiteral("Signed in as ada@example.com · settings could not be "
                                                           "synced (Settings download failed (503)). Trying again "
                                                           "soon."));
        // Firing the retry timer retries at once, and the empty list counts as success.
        fire(m_sync->settings().retryTimer());
        QTRY_COMPARE(m_sync->cloudStatus(), QStringLiteral("Signed in as ada@example.com · settings synced at 09:15"));
    }

    // The server refuses the refresh token: the work stops and the status line says why.
    void endedSessionStopsTheWork()
    {
        // Built by hand instead of through build, which would store the session with true instead
        // of false.
        m_cloud->storeSession(false, QStringLiteral("0f0e0d0c-0000-4000-8000-000000000001"));
        // The token refresh is refused, which ends the session.
        m_cloud->routeRefreshRefused();
        m_state = std::make_unique<AppState>(nullptr, &m_cloud->clock);
        m_sync = std::make_unique<CloudSync>(*m_state, *m_cloud->client());
        m_sync->startWithStoredSession();
        QTRY_VERIFY(!m_cloud->client()->isSignedIn());
        QVERIFY(!m_sync->commandPollTimer()->isActive());
        // The status line is the auth layer's fixed session-ended text.
        QCOMPARE(m_sync->cloudStatus(), SupabaseAuth::kSessionEnded);
        QVERIFY(m_cloud->network.waitUntilAnswered());
        // Cleared after the refusal traffic, so the count below shows only what the timers cause.
        m_cloud->server.clearRequests();
        // Both timers are fired by hand; with no session neither sends anything, not even another
        // token request.
        fire(m_sync->commandPollTimer());
        fire(m_sync->reportTimer());
        QTest::qWait(150);
        QCOMPARE(m_cloud->server.requests().size(), 0);
        QCOMPARE(m_cloud->server.requestsTo("POST", "/auth/v1/token").size(), 0);
    }

    void relaxOpensAfterItsCompletionWasSent()
    {
        build(true);
        settleAndForget();
        bool completionSentFirst = false;
        // Connected before the command is applied; when the signal comes it notes whether the
        // completion PATCH for r1 is already in the sent log.
        connect(m_sync.get(), &CloudSync::relaxReminderRequested, this, [&] {
            completionSentFirst = m_cloud->network.sent.contains("PATCH /rest/v1/device_commands?id=eq.r1");
        });
        // The command map is handed in directly, without a poll.
        m_sync->applyPendingCommand(
            {{QStringLiteral("id"), QStringLiteral("r1")}, {QStringLiteral("command"), QStringLiteral("start_relax")}});
        // The flag is true only if the PATCH was sent before the signal, so this fails if the
        // reminder opens first.
        QTRY_VERIFY(completionSentFirst);
    }

    void pollRunsOnlyWhileSignedIn()
    {
        build(false);
        // An interactive sign-in starts the poll timer at once.
        QVERIFY(signIn());
        QVERIFY(m_sync->commandPollTimer()->isActive());
        // 300 ms covers the sign-in follow-up traffic before the logs are cleared.
        settleAndForget(300);
        fire(m_sync->commandPollTimer());
        QTRY_COMPARE(m_cloud->server.requestsTo("GET", "/rest/v1/device_commands").size(), 1);
        m_cloud->client()->signOut();
        // Sign-out stops the timer synchronously.
        QVERIFY(!m_sync->commandPollTimer()->isActive());
    }

    void cloudReportsFollowTheAccount()
    {
        build(true);
        settleAndForget();
        QSignalSpy changed(m_sync.get(), &CloudSync::reportsChanged);
        // A one-row list stands in for the server's answer, fed by emitting the client's signals
        // directly.
        const QVariantList rows{QVariantMap{{QStringLiteral("day_id"), QStringLiteral("2026-02-28")}}};
        emit m_cloud->client()->recentReportsLoaded(rows);
        QCOMPARE(m_sync->cloudReports(), rows);
        // A failure keeps the rows already shown and only sets the error; both results emit
        // reportsChanged.
        emit m_cloud->client()->recentReportsFailed(QStringLiteral("boom"));
        QCOMPARE(m_sync->cloudReports(), rows);
        QCOMPARE(m_sync->cloudReportError(), QStringLiteral("boom"));
        QCOMPARE(changed.size(), 2);

        // refreshReports clears the error, emits again and sends one read.
        m_sync->refreshReports();
        QCOMPARE(m_sync->cloudReportError(), QString());
        QCOMPARE(changed.size(), 3);
        QTRY_COMPARE(m_cloud->server.requestsTo("GET", "/rest/v1/eye_health_daily").size(), 1);

        // After sign-out the rows are cleared, late rows are dropped and refresh sends nothing, so
        // the read count stays at 1.
        m_cloud->client()->signOut();
        QCOMPARE(m_sync->cloudReports(), QVariantList());
        emit m_cloud->client()->recentReportsLoaded(rows);
        QVERIFY2(m_sync->cloudReports().isEmpty(), "rows arriving after sign-out are dropped");
        m_sync->refreshReports();
        QTest::qWait(100);
        QCOMPARE(m_cloud->server.requestsTo("GET", "/rest/v1/eye_health_daily").size(), 1);
    }

    void devicesFollowTheAccount()
    {
        build(true);
        settleAndForget();
        // The device list answers with one row and the delete with 204, so a removal is followed
        // by a fresh list.
        m_cloud->server.route("GET", "/rest/v1/devices", 200, jsonText("[{'device_id':'p1','platform':'android'}]"));
        m_cloud->server.route("DELETE", "/rest/v1/devices", 204, QByteArray());
        m_cloud->client()->removeDevice(QStringLiteral("p1"));
        QTRY_COMPARE(m_sync->devices().size(), 1);
        QCOMPARE(m_sync->devicesStatus(), QStringLiteral("The device was removed from your account."));
        // The first recorded line is the delete, filtered by the removed device's id.
        QCOMPARE(m_cloud->server.requestLines().value(0), QByteArray("DELETE /rest/v1/devices?device_id=eq.p1"));

        // A failed reload keeps the last list and puts the server's message in the status.
        m_cloud->server.route("GET", "/rest/v1/devices", 500, jsonText("{'message':'offline'}"));
        m_cloud->client()->fetchDeviceState();
        QTRY_COMPARE(m_sync->devicesStatus(), QStringLiteral("Couldn't load your devices: offline"));
        QCOMPARE(m_sync->devices().size(), 1);
        // Sign-out empties the device list.
        m_cloud->client()->signOut();
        QCOMPARE(m_sync->devices(), QVariantList());
    }
};

// Runs without a GUI application, which is enough for the timers, signals and network fakes used
// here.
QTEST_GUILESS_MAIN(TestCloudSync)
#include "tst_cloudsync.moc"
