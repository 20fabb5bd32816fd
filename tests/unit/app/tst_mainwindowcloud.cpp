/*
 * Tests the cloud account through the main window against the fixture's recording HTTP server.
 * Each test sets the canned routes, and usually a stored session, before building the window,
 * because the window fetches its cloud configuration from the environment URL as soon as it is
 * created. The tests then check the requests the server recorded, in method, path, query, headers
 * and JSON body, and what the Reports, Settings and Devices pages show. Modal questions and
 * messages are answered ahead of time by a ModalResponder. An empty configuration URL gives a
 * window that sends nothing.
 */
#include "CloudFixture.h"
#include "JsonText.h"
#include "ModalResponder.h"
#include "TempStore.h"
#include "app/AccountViews.h"
#include "app/MainWindow.h"
#include "app/pages/DevicesPage.h"
#include "app/pages/ReportsPage.h"
#include "app/pages/SettingsPage.h"
#include "app/runtime/AppRuntime.h"
#include "app/runtime/CloudSync.h"
#include "cloud/CloudSession.h"
#include "cloud/CloudSettingsSync.h"
#include "cloud/SupabaseClient.h"
#include "platform/fake/FakePlatform.h"
#include "ui/account/AccountDialog.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

// The cloud account end to end through the main window, against a recording server named by
// GLAREWELL_CLOUD_CONFIG_URL: sign in, push the day's report, upload a changed setting after the debounce,
// carry out a remote command and report it done, show the account's reports; and a window without a cloud
// service that stays quiet.
class TestMainWindowCloud : public QObject {
    Q_OBJECT

private:
    // Owns the recording server and the clock that the window reads days from.
    std::unique_ptr<CloudFixture> m_cloud;
    std::unique_ptr<FakePlatform> m_platform;

    // The account answers with success everywhere; its report list holds one earlier day.
    void routeBackend()
    {
        // One stored day with score 64 and 5400000 ms of screen time. 5400000 / 3600000 = 1.5 h,
        // which the Reports page shows as "1h 30m".
        m_cloud->routeAccountBackend();
        m_cloud->server.route(
            "GET", "/rest/v1/eye_health_daily", 200,
            jsonText("[{'day_id':'2026-02-28','score':64,'screen_on_millis':5400000,'computed_at':1}]"));
    }

private slots:
    void init()
    {
        // The server must exist before its URL can be put in the environment variable.
        m_cloud = std::make_unique<CloudFixture>();
        m_platform = std::make_unique<FakePlatform>();
        qputenv("GLAREWELL_CLOUD_CONFIG_URL",
                m_cloud->server.url(QString::fromLatin1(CloudFixture::kConfigPath)).toEncoded());
    }

    void cleanup()
    {
        // Unset so the next test's init starts from a clean environment.
        qunsetenv("GLAREWELL_CLOUD_CONFIG_URL");
        m_platform.reset();
        m_cloud.reset();
    }

    void signInSyncAndCommandEndToEnd()
    {
        routeBackend();
        MainWindow window(m_platform->services(), &m_cloud->clock);
        SupabaseClient *client = window.runtime().cloudClient();
        QVERIFY(client);
        QVERIFY(!client->isSignedIn());
        // After construction the only request is the configuration fetch. The 100 ms wait lets any
        // other request arrive before the exact list compare.
        QVERIFY(m_cloud->server.waitForRequests(1));
        QTest::qWait(100);
        QCOMPARE(m_cloud->server.requestLines(), QList<QByteArray>{"GET /glarewell/api.php"});
        // Refresh is disabled while no one is signed in, and it becomes enabled once the account's
        // reports arrive.
        QVERIFY(!window.reportsPage()->refreshButton()->isEnabled());

        // Sign in: today's report goes up at once, from this computer's platform.
        QSignalSpy signedIn(client, &SupabaseClient::signedIn);
        client->signIn(QStringLiteral("ada@example.com"), QStringLiteral("secret"));
        QVERIFY(signedIn.wait(5000));
        // The report goes up once, right after sign-in. Its platform is "linux" and its day key
        // comes from the fixture clock.
        QTRY_COMPARE(m_cloud->server.requestsTo("POST", "/rest/v1/eye_health_daily").size(), 1);
        const QJsonObject report = m_cloud->server.requestsTo("POST", "/rest/v1/eye_health_daily").first().jsonBody();
        QCOMPARE(report.value(QStringLiteral("platform")).toString(), QStringLiteral("linux"));
        QCOMPARE(report.value(QStringLiteral("day_id")).toString(), m_cloud->clock.todayKey());
        QCOMPARE(report.value(QStringLiteral("score")).toInt(), window.state().healthScore());
        // The device is registered with the fake platform's host name as its label.
        QCOMPARE(m_cloud->server.requestsTo("POST", "/rest/v1/rpc/register_device").first().jsonBody().value("p_label"),
                 QJsonValue(QStringLiteral("test-host")));

        // The account's reports reach the Reports page.
        QTRY_VERIFY(window.reportsPage()->reportsLabel()->text().contains(QStringLiteral("Score 64")));
        QVERIFY(window.reportsPage()->reportsLabel()->text().contains(QStringLiteral("Screen time 1h 30m")));
        QVERIFY(window.reportsPage()->refreshButton()->isEnabled());
        // Command polling runs only while signed in, and sign-out stops it.
        QVERIFY(window.runtime().cloudSync()->commandPollTimer()->isActive());

        // A changed setting goes up one second after the last change.
        QTest::qWait(1200); // let anything the sign-in itself scheduled go out first
        const int uploadsBefore = int(m_cloud->server.requestsTo("POST", "/rest/v1/user_settings").size());
        QElapsedTimer sinceChange;
        // The value switches between 45 and 46, so it changes whatever the current intensity is.
        // The timer starts just after the change.
        window.state().setFilterIntensity(window.state().filterIntensity() == 45 ? 46 : 45);
        const int intensity = window.state().filterIntensity();
        sinceChange.start();
        QTRY_COMPARE_WITH_TIMEOUT(m_cloud->server.requestsTo("POST", "/rest/v1/user_settings").size(),
                                  qsizetype(uploadsBefore + 1), 3000);
        // 950 ms allows 50 ms of timing slack below the one-second debounce.
        QVERIFY2(sinceChange.elapsed() >= 950, "uploaded before the debounce");
        const QJsonObject upload = m_cloud->server.requestsTo("POST", "/rest/v1/user_settings").last().jsonBody();
        QCOMPARE(upload.value(QStringLiteral("payload")).toObject().value(QStringLiteral("intensity")).toInt(),
                 intensity);

        // Another device asks for intensity 35 (as text); the poll carries it out and reports it done.
        m_cloud->server.route(
            "GET", "/rest/v1/device_commands",
            {CannedResponse::json(200, jsonText("[{'id':'k1','command':'set_intensity','payload':{'value':'35'}}]")),
             CannedResponse::json(200, "[]")});
        // Emitting the timer's timeout signal directly runs one poll at once, instead of waiting
        // for the interval.
        QVERIFY(QMetaObject::invokeMethod(window.runtime().cloudSync()->commandPollTimer(), "timeout",
                                          Qt::DirectConnection));
        // Claimed first (only while still pending), then carried out and completed.
        QTRY_COMPARE(m_cloud->server.requestsTo("PATCH", "/rest/v1/device_commands").size(), 2);
        QCOMPARE(window.state().filterIntensity(), 35);
        const RecordedRequest claim = m_cloud->server.requestsTo("PATCH", "/rest/v1/device_commands").first();
        QCOMPARE(claim.query, QByteArray("id=eq.k1&status=eq.pending"));
        const RecordedRequest done = m_cloud->server.requestsTo("PATCH", "/rest/v1/device_commands").last();
        QCOMPARE(done.query, QByteArray("id=eq.k1"));
        QCOMPARE(done.jsonBody().value(QStringLiteral("status")).toString(), QStringLiteral("done"));
        QCOMPARE(done.header("Authorization"), QByteArray("Bearer access-1"));

        // Signing out stops the poll and leaves only this computer's days.
        client->signOut();
        // Sign-out also drops the account's days from the Reports page and disables refresh.
        QVERIFY(!window.runtime().cloudSync()->commandPollTimer()->isActive());
        QVERIFY(!window.reportsPage()->reportsLabel()->text().contains(QStringLiteral("Score 64")));
        QVERIFY(!window.reportsPage()->refreshButton()->isEnabled());
    }

    void restoredSessionResumesTheWork()
    {
        routeBackend();
        // A saved session in the store before construction makes the window start signed in. It
        // then pushes the report, polls commands once and loads the reports with no sign-in call.
        m_cloud->storeSession(true);
        MainWindow window(m_platform->services(), &m_cloud->clock);
        QVERIFY(window.runtime().cloudClient()->isSignedIn());
        QVERIFY(window.runtime().cloudSync()->commandPollTimer()->isActive());
        QTRY_COMPARE(m_cloud->server.requestsTo("POST", "/rest/v1/eye_health_daily").size(), 1);
        QTRY_COMPARE(m_cloud->server.requestsTo("GET", "/rest/v1/device_commands").size(), 1);
        QTRY_VERIFY(window.reportsPage()->reportsLabel()->text().contains(QStringLiteral("Score 64")));
        QCOMPARE(m_cloud->server.requestsTo("DELETE", "/rest/v1/eye_health_daily").size(), 0);
    }

    void remoteRelaxOpensTheRelaxReminder()
    {
        routeBackend();
        m_cloud->storeSession(true);
        MainWindow window(m_platform->services(), &m_cloud->clock);
        // Simplified mode gives a plain notice. Without a tray icon that notice is a message box,
        // which the responder acknowledges.
        window.state().setRelaxEyesReminderEnabled(true);
        window.state().setRelaxNotificationMode(QStringLiteral("simplified"));
        ModalResponder responder;
        if (!window.trayIcon()) {
            responder.acknowledgeMessage(); // without a tray the notice is a message box
        }
        int completionsWhenShown = -1;
        // Stays -1 until the reminder is requested, so the check below only confirms that the
        // signal fired.
        connect(window.runtime().cloudSync(), &CloudSync::relaxReminderRequested, this, [&] {
            completionsWhenShown = int(m_cloud->server.requestsTo("PATCH", "/rest/v1/device_commands").size());
        });
        // Called directly, without the poll's claim step, so exactly one PATCH, the completion,
        // follows.
        window.runtime().cloudSync()->applyPendingCommand(
            {{QStringLiteral("id"), QStringLiteral("r9")}, {QStringLiteral("command"), QStringLiteral("start_relax")}});
        QTRY_VERIFY(completionsWhenShown >= 0);
        QTRY_COMPARE(m_cloud->server.requestsTo("PATCH", "/rest/v1/device_commands").size(), 1);
        if (!window.trayIcon()) {
            // A message box titled "Relax Eyes" shows that the reminder itself ran and not only
            // the signal.
            QTRY_VERIFY(responder.idle());
            QCOMPARE(responder.messageTitles, QStringList{QStringLiteral("Relax Eyes")});
        }
    }

    // On sign-in the account views show the account before the cloud work reacts (which rebuilds the reports
    // with what the Cloud Sync line says).
    void accountViewsComeFirstOnSignIn()
    {
        routeBackend();
        MainWindow window(m_platform->services(), &m_cloud->clock);
        QStringList seenByCloudWork;
        // Records the settings status line and the profile tooltip when the cloud work rebuilds
        // the reports. Both must already show the account.
        connect(window.runtime().cloudSync(), &CloudSync::reportsChanged, this, [&] {
            seenByCloudWork.append(window.settingsPage()->cloudStatusLabel()->text());
            seenByCloudWork.append(window.profileButton()->toolTip());
        });
        QSignalSpy signedIn(window.runtime().cloudClient(), &SupabaseClient::signedIn);
        window.runtime().cloudClient()->signIn(QStringLiteral("ada@example.com"), QStringLiteral("secret"));
        QVERIFY(signedIn.wait(5000));
        QVERIFY(seenByCloudWork.size() >= 2);
        QCOMPARE(seenByCloudWork.at(0), QStringLiteral("Signed in as ada@example.com (ada@example.com). Today's Eye "
                                                       "Report syncs automatically."));
        QCOMPARE(seenByCloudWork.at(1), QStringLiteral("Signed in as ada@example.com"));
        // The report then goes up and the line says so.
        QTRY_VERIFY(window.settingsPage()->cloudStatusLabel()->text().contains(QStringLiteral("report synced at")));
    }

    // The Devices page lists the account's devices, removes one behind a question and reloads the list; signing
    // out empties it.
    void devicesOfTheAccount()
    {
        routeBackend();
        const QString self = QStringLiteral("0f0e0d0c-0000-4000-8000-000000000001");
        // Passing this computer's id to the saved session is what lets the first row be labelled
        // "(this PC)".
        m_cloud->storeSession(true, self);
        // The first listing returns both devices. The reload after the delete returns only this
        // computer.
        m_cloud->server.route(
            "GET", "/rest/v1/devices",
            {CannedResponse::json(
                 200, jsonText("[{'device_id':'0f0e0d0c-0000-4000-8000-000000000001','platform':'linux','label':"
                               "'test-host','last_seen_at':'2026-03-01T08:15:00.5+00:00'},{'device_id':'p-1',"
                               "'platform':'android','label':'Pixel','last_seen_at':'2026-02-28T20:00:00Z'}]")),
             CannedResponse::json(200,
                                  jsonText("[{'device_id':'0f0e0d0c-0000-4000-8000-000000000001','platform':"
                                           "'linux','label':'test-host','last_seen_at':'2026-03-01T08:15:00Z'}]"))});
        m_cloud->server.route("DELETE", "/rest/v1/devices", 204, QByteArray());
        MainWindow window(m_platform->services(), &m_cloud->clock);
        DevicesPage *page = window.devicesPage();
        QVBoxLayout *list = page->deviceList();
        QTRY_COMPARE(list->count(), 2);
        // Reads the title label of row row in the device list.
        const auto title = [&](int row) {
            return list->itemAt(row)->widget()->findChild<QLabel *>(QStringLiteral("SmallTitle"))->text();
        };
        QCOMPARE(title(0), QStringLiteral("Linux PC (this PC) — test-host"));
        QCOMPARE(title(1), QStringLiteral("Android device — Pixel"));

        ModalResponder responder;
        // Answers Yes to the removal question, so the DELETE is sent.
        responder.answerMessage([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
        // Row 1 is the Android device, so its id is the one in the device_id filter.
        list->itemAt(1)->widget()->findChild<QPushButton *>()->click();
        QTRY_COMPARE(m_cloud->server.requestsTo("DELETE", "/rest/v1/devices").size(), 1);
        QCOMPARE(m_cloud->server.requestsTo("DELETE", "/rest/v1/devices").first().query,
                 QByteArray("device_id=eq.p-1"));
        QTRY_COMPARE(list->count(), 1);
        QCOMPARE(page->statusLabel()->text(), QStringLiteral("The device was removed from your account."));
        QVERIFY(!page->statusLabel()->isHidden());

        // After sign-out a single placeholder row remains, and the status label is cleared and
        // hidden.
        window.runtime().cloudClient()->signOut();
        QTRY_COMPARE(list->count(), 1);
        QCOMPARE(list->itemAt(0)->widget()->property("text").toString(), QStringLiteral("No account connected."));
        QVERIFY(page->statusLabel()->text().isEmpty());
        QVERIFY(page->statusLabel()->isHidden());
    }

    // "Manage profile" on the Settings page opens the account dialog.
    void manageProfileOpensTheAccount()
    {
        m_cloud->storeSession(true);
        routeBackend();
        MainWindow window(m_platform->services(), &m_cloud->clock);
        ModalResponder responder;
        QString status;
        // Captures the dialog's status text, then closes the dialog with its done button.
        responder.answerDialog<AccountDialog>([&](AccountDialog *dialog) {
            status = dialog->statusLabel()->text();
            dialog->doneButton()->click();
            return true;
        });
        QPushButton *manage = nullptr;
        // Finds the button by its visible text. If several match, the last one found is used.
        for (QPushButton *button : window.settingsPage()->findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("Manage profile")) {
                manage = button;
            }
        }
        QVERIFY(manage);
        manage->click();
        QVERIFY(responder.idle());
        QCOMPARE(status, QStringLiteral("Connected as Ada\nada@example.com"));
    }

    // The reset empties the store, the session with it: the window signs out at once, so it does not go on
    // showing (and syncing) an account the next start will not know, and this computer keeps its device id.
    void resetSignsOut()
    {
        routeBackend();
        const QString self = QStringLiteral("0f0e0d0c-0000-4000-8000-000000000001");
        m_cloud->storeSession(true, self);
        MainWindow window(m_platform->services(), &m_cloud->clock);
        QVERIFY(window.runtime().cloudClient()->isSignedIn());
        QSignalSpy signedOut(window.runtime().cloudClient(), &SupabaseClient::signedOut);
        // Schedules a settings upload that the reset must cancel.
        window.state().setFilterIntensity(70); // a change that would otherwise be uploaded
        ModalResponder responder;
        // Queued in order: the first answer confirms the reset, the second acknowledges the
        // message that follows.
        responder.answerMessage([](QMessageBox *box) { box->button(QMessageBox::Reset)->click(); });
        responder.acknowledgeMessage();
        QPushButton *reset = nullptr;
        for (QPushButton *button : window.settingsPage()->findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("Reset all settings")) {
                reset = button;
            }
        }
        QVERIFY(reset);
        // Clears the log, so only requests sent after the reset are counted.
        m_cloud->server.clearRequests();
        reset->click();
        QVERIFY(responder.idle());
        QCOMPARE(signedOut.size(), 1);
        QVERIFY(!window.runtime().cloudClient()->isSignedIn());
        QCOMPARE(window.profileButton()->toolTip(), QStringLiteral("Profile · sign in or create an account"));
        // The store keeps the device id but loses the refresh token, so a later start is not
        // signed in.
        QCOMPARE(CloudSession::load(*TempStore::open()).deviceId, self);
        QVERIFY(CloudSession::load(*TempStore::open()).refreshToken.isEmpty());
        // 1300 ms is past the one-second upload delay, so a cancelled upload would have been sent
        // by now.
        QTest::qWait(1300); // past the settings upload delay
        QCOMPARE(m_cloud->server.requestsTo("POST", "/rest/v1/user_settings").size(), 0);
    }

    void withoutCloudServiceNothingIsSent()
    {
        // An empty URL means no cloud service. Sign-in then fails at once with authFailed and a
        // fixed message.
        qputenv("GLAREWELL_CLOUD_CONFIG_URL", "");
        MainWindow window(m_platform->services(), &m_cloud->clock);
        SupabaseClient *client = window.runtime().cloudClient();
        QSignalSpy failed(client, &SupabaseClient::authFailed);
        client->signIn(QStringLiteral("ada@example.com"), QStringLiteral("secret"));
        QVERIFY(failed.wait(2000));
        QCOMPARE(failed.first().first().toString(),
                 QStringLiteral("This copy of Glarewell has no cloud service configured."));
        // Explicit pushes and a changed setting send nothing, and the upload timer is never
        // started.
        window.runtime().cloudSync()->pushDailyReport();
        window.runtime().cloudSync()->settings().push();
        window.state().setFilterIntensity(window.state().filterIntensity() == 45 ? 46 : 45);
        QVERIFY(!window.runtime().cloudSync()->settings().pushTimer()->isActive());
        QTest::qWait(200);
        QCOMPARE(m_cloud->server.requests().size(), 0);
        // Only this computer's days are listed, and there are none yet.
        QVERIFY(window.reportsPage()->reportsLabel()->text().startsWith(QStringLiteral("No daily eye reports")));
    }
};

// QTEST_MAIN runs the slots in their own application. The moc include supports the Q_OBJECT class
// in this file.
QTEST_MAIN(TestMainWindowCloud)
#include "tst_mainwindowcloud.moc"
