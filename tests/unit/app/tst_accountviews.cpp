/*
 * Wires an AccountViews to a window's profile button, Cloud Sync label and reports refresh button
 * over a CloudFixture's local server, then drives its modal dialogs by queuing answers in a
 * ModalResponder before clicking the profile button. Each answer handles one dialog as it appears;
 * runFlow then checks that the queue was used up and no account dialog is left on screen. Every
 * slot gets a fresh fixture and watchdog from init(). cleanup() tears down the responder, then the
 * window, then the fixture. A stored session must be in place before build(), since the signed-in
 * look is checked right after it.
 */
#include "CloudFixture.h"
#include "JsonText.h"
#include "ModalResponder.h"
#include "app/AccountViews.h"
#include "ui/account/AccountDialog.h"
#include "ui/account/CreateAccountDialog.h"
#include "ui/account/ProfileAvatar.h"
#include "ui/account/ProfileDialogs.h"
#include "ui/account/SignInDialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// The account views against a local backend: the profile button and the Cloud Sync line in both states, the
// way through the account, sign-in and create-account dialogs, and what each outcome (success, failure, an
// account waiting for its confirmation) writes into them.
class TestAccountViews : public QObject {
    Q_OBJECT

private:
    // Replaced in every init(), so each test slot talks to a fresh local server and account client
    // with no routes or session left over from the one before.
    std::unique_ptr<CloudFixture> m_cloud;
    // Owns the buttons, the label and the AccountViews as Qt children, so resetting it deletes
    // them all; the raw pointers below are only valid between build() and cleanup().
    std::unique_ptr<QWidget> m_window;
    QPushButton *m_profile = nullptr;
    QLabel *m_cloudStatus = nullptr;
    QPushButton *m_reportsRefresh = nullptr;
    AccountViews *m_views = nullptr;
    std::unique_ptr<ModalResponder> m_responder;
    // Fires every 15 seconds while a test runs and closes whatever modal dialog is active, so a
    // flow whose answers never match still returns from the click.
    QTimer m_watchdog;

    // Creates the widgets and hands them to a new AccountViews, which reads the client's current
    // session, so storeSession() and any route overrides must come first.
    void build()
    {
        m_window = std::make_unique<QWidget>();
        m_profile = new QPushButton(m_window.get());
        m_profile->setObjectName(QStringLiteral("ProfileButton"));
        m_cloudStatus = new QLabel(m_window.get());
        m_reportsRefresh = new QPushButton(m_window.get());
        QPixmap logo(36, 36);
        logo.fill(Qt::green);
        // The views use the fixture's client and network, which is why cleanup() must delete the
        // window before the fixture.
        m_views = new AccountViews(*m_cloud->client(), &m_cloud->network, logo, m_window.get());
        m_views->setProfileButton(m_profile);
        m_views->setCloudStatusLabel(m_cloudStatus);
        m_views->setReportsRefreshButton(m_reportsRefresh);
        // A new responder per build, so answers queued by one test can never be consumed by
        // another.
        m_responder = std::make_unique<ModalResponder>();
    }

    ProfileDialogs *dialogs() const { return m_views->dialogs(); }

    // How many account dialogs are on screen; the flow never shows two at once.
    static int visibleAccountDialogs()
    {
        int count = 0;
        // Only visible widgets count: the forms stay alive hidden after they close, as
        // successfulSignIn inspects them afterwards, and must not be counted then.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() &&
                (qobject_cast<AccountDialog *>(widget) || qobject_cast<AccountFormDialog *>(widget))) {
                ++count;
            }
        }
        return count;
    }

    // Clicks the profile button (which runs the dialogs until they close) and checks that every answer was used.
    void runFlow()
    {
        // Blocks until the last dialog closes; the queued answers run while it waits.
        m_profile->click();
        // A handler that returns false leaves its step unused, so idle() also fails the test when
        // a handler saw a dialog in the wrong state.
        QVERIFY2(m_responder->idle(), "the dialogs closed before every step was taken");
        QCOMPARE(visibleAccountDialogs(), 0);
    }

    // The reply is held back (300 ms by default) so a handler can read the busy state right after
    // submitting, for example the disabled button and "Signing in..." in successfulSignIn, before
    // the answer arrives.
    static CannedResponse delayed(int status, const QByteArray &body, int delayMs = 300)
    {
        CannedResponse response = CannedResponse::json(status, body);
        response.delayMs = delayMs;
        return response;
    }

private slots:
    void init()
    {
        m_cloud = std::make_unique<CloudFixture>();
        // Installs the default account routes; tests replace single endpoints with server.route()
        // before build().
        m_cloud->routeAccountBackend();
        // A flow that hangs is closed rather than blocking the run; the test then fails on the missing steps.
        m_watchdog.setInterval(15000);
        // Closing the modal ends its event loop, so the click in runFlow returns and the unused
        // answers fail the test.
        connect(&m_watchdog, &QTimer::timeout, this, [] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                modal->close();
            }
        });
        m_watchdog.start();
    }
    void cleanup()
    {
        // Stopping and disconnecting is needed because init() connects a new lambda each time;
        // without disconnect() the closers would pile up across slots.
        m_watchdog.stop();
        m_watchdog.disconnect();
        // Order matters: the responder first, then the window with the AccountViews, then the
        // fixture whose client and network the views still refer to.
        m_responder.reset();
        m_window.reset();
        m_cloud.reset();
    }

    void signedOutLook()
    {
        // No session is stored, so the views start signed out: logo avatar, dimmed button style
        // and a disabled refresh button.
        build();
        QCOMPARE(m_profile->toolTip(), QStringLiteral("Profile · sign in or create an account"));
        QVERIFY(m_profile->styleSheet().contains(QLatin1String("rgba(255,255,255,0.12)")));
        QCOMPARE(m_cloudStatus->text(),
                 QStringLiteral("Not signed in. Open Manage profile to connect your Android and cloud account."));
        QVERIFY(!m_reportsRefresh->isEnabled());
        QCOMPARE(m_views->avatar()->kind(), ProfileAvatar::Kind::Logo);
        QVERIFY(!dialogs()->accountDialog()); // built on first use only
    }

    void signedInLook()
    {
        // A stored session before build() makes the views start signed in; the tooltip shows the
        // e-mail, the status line both the name and the e-mail.
        m_cloud->storeSession(true);
        build();
        QCOMPARE(m_profile->toolTip(), QStringLiteral("Signed in as ada@example.com"));
        QVERIFY(m_profile->styleSheet().contains(QLatin1String("rgba(73,255,136,0.8)")));
        QCOMPARE(m_cloudStatus->text(),
                 QStringLiteral("Signed in as Ada (ada@example.com). Today's Eye Report syncs automatically."));
        QVERIFY(m_reportsRefresh->isEnabled());
        QCOMPARE(m_views->avatar()->kind(), ProfileAvatar::Kind::Placeholder);
    }

    // Account → create → sign in → create → cancel: one dialog at a time, each form opened without an old message.
    void navigation()
    {
        build();
        QStringList titles;
        QStringList statusOnArrival;
        // Records each dialog's title and its status text at the moment it opens, and asserts it
        // is the only account dialog showing.
        const auto note = [&](QDialog *dialog, const QString &status) {
            titles.append(dialog->windowTitle());
            statusOnArrival.append(status);
            QCOMPARE(visibleAccountDialogs(), 1);
        };
        m_responder->answerDialog<AccountDialog>([&](AccountDialog *dialog) {
            note(dialog, dialog->statusLabel()->text());
            // Wrapped in an immediately called void lambda because QVERIFY returns without a value
            // on failure, which would not compile inside this bool-returning handler; the failure
            // is still recorded.
            [&] {
                QVERIFY(dialog->signInButton()->isVisible());
                QVERIFY(dialog->createButton()->isVisible());
                QVERIFY(!dialog->signOutButton()->isVisible());
            }();
            // Left-overs of an earlier visit that the next forms must not show.
            dialogs()->createDialog()->setStatus(QStringLiteral("old create message"));
            dialogs()->signInDialog()->setStatus(QStringLiteral("old sign-in message"));
            dialog->createButton()->click();
            return true;
        });
        m_responder->answerDialog<CreateAccountDialog>([&](CreateAccountDialog *dialog) {
            note(dialog, dialog->statusLabel()->text());
            dialog->switchButton()->click();
            return true;
        });
        m_responder->answerDialog<SignInDialog>([&](SignInDialog *dialog) {
            note(dialog, dialog->statusLabel()->text());
            // Set again before returning to the create form, so the second visit also proves that
            // opening a form clears its message.
            dialogs()->createDialog()->setStatus(QStringLiteral("old create message"));
            dialog->switchButton()->click();
            return true;
        });
        m_responder->answerDialog<CreateAccountDialog>([&](CreateAccountDialog *dialog) {
            note(dialog, dialog->statusLabel()->text());
            dialog->cancelButton()->click();
            return true;
        });
        runFlow();
        QCOMPARE(titles, (QStringList{QStringLiteral("Glarewell Account"), QStringLiteral("Create Glarewell Account"),
                                      QStringLiteral("Sign In"), QStringLiteral("Create Glarewell Account")}));
        // Only the account dialog shows a status on arrival; the three form visits all start empty
        // despite the messages planted above.
        QCOMPARE(statusOnArrival,
                 (QStringList{QStringLiteral("Not connected. Sign in or create an account to sync reports."), QString(),
                              QString(), QString()}));
    }

    // Sign in: the request goes out with the e-mail trimmed and the password as typed, the button waits for the
    // answer, and success closes the form with its message; signing out and coming back clears it.
    void successfulSignIn()
    {
        // The token endpoint answers 200 after the default delay with an access token, a refresh
        // token, the e-mail and the display name.
        m_cloud->server.route("POST", "/auth/v1/token",
                              {delayed(200, CloudFixture::tokenResponse(
                                                QStringLiteral("access-1"), QStringLiteral("refresh-1"),
                                                QStringLiteral("ada@example.com"), QStringLiteral("Ada Byron")))});
        build();
        bool busyWhileWaiting = false;
        QString statusWhileWaiting;
        m_responder->answerDialog<AccountDialog>([](AccountDialog *dialog) {
            dialog->signInButton()->click();
            return true;
        });
        m_responder->answerDialog<SignInDialog>([&](SignInDialog *dialog) {
            QTest::keyClicks(dialog->emailField(), QStringLiteral("  ada@example.com "));
            QTest::keyClicks(dialog->passwordField(), QStringLiteral(" s3cret "));
            // Return in the password field submits the form, as the single recorded request shows.
            QTest::keyClick(dialog->passwordField(), Qt::Key_Return);
            // Read while the delayed reply is still outstanding.
            busyWhileWaiting = !dialog->submitButton()->isEnabled();
            statusWhileWaiting = dialog->statusLabel()->text();
            return true;
        });
        // This returns even though no handler closed the sign-in form; the successful answer
        // closes it.
        runFlow();
        QVERIFY(busyWhileWaiting);
        QCOMPARE(statusWhileWaiting, QStringLiteral("Signing in..."));
        const QList<RecordedRequest> signIns = m_cloud->server.requestsTo("POST", "/auth/v1/token");
        QCOMPARE(signIns.size(), 1);
        QCOMPARE(signIns.first().jsonBody(), QJsonObject({{QStringLiteral("email"), QStringLiteral("ada@example.com")},
                                                          {QStringLiteral("password"), QStringLiteral(" s3cret ")}}));

        // The dialogs object keeps both forms after they close, so their final state can be
        // checked.
        SignInDialog *signIn = dialogs()->signInDialog();
        CreateAccountDialog *create = dialogs()->createDialog();
        QVERIFY(!signIn->isVisible());
        QCOMPARE(signIn->statusLabel()->text(), QStringLiteral("Signed in successfully."));
        // Success writes into both forms: each gets its own message and the e-mail, while the
        // password field is emptied and the button re-enabled.
        QCOMPARE(create->statusLabel()->text(), QStringLiteral("Account connected successfully."));
        QCOMPARE(signIn->emailField()->text(), QStringLiteral("ada@example.com"));
        QCOMPARE(create->emailField()->text(), QStringLiteral("ada@example.com"));
        QVERIFY(signIn->passwordField()->text().isEmpty());
        QVERIFY(signIn->submitButton()->isEnabled());
        QCOMPARE(dialogs()->accountDialog()->statusLabel()->text(),
                 QStringLiteral("Connected as Ada Byron\nada@example.com"));
        QCOMPARE(m_profile->toolTip(), QStringLiteral("Signed in as ada@example.com"));
        QCOMPARE(m_cloudStatus->text(), QStringLiteral("Signed in as Ada Byron (ada@example.com). Today's Eye Report "
                                                       "syncs automatically."));
        QVERIFY(m_reportsRefresh->isEnabled());

        // Signed in, the account dialog offers only "Sign out"; after it, sign in again with a clean form.
        QString statusOnReturn = QStringLiteral("not seen");
        // Two AccountDialog answers: the first must see the signed-in buttons and signs out; the
        // second must then see the sign-in button again.
        m_responder->answerDialog<AccountDialog>([&](AccountDialog *dialog) {
            if (dialog->signInButton()->isVisible() || !dialog->signOutButton()->isVisible()) {
                return false; // fails below on the steps left over
            }
            dialog->signOutButton()->click();
            return true;
        });
        m_responder->answerDialog<AccountDialog>([&](AccountDialog *dialog) {
            if (!dialog->signInButton()->isVisible()) {
                return false; // still signed in
            }
            dialog->signInButton()->click();
            return true;
        });
        m_responder->answerDialog<SignInDialog>([&](SignInDialog *dialog) {
            statusOnReturn = dialog->statusLabel()->text();
            dialog->reject();
            return true;
        });
        runFlow();
        QVERIFY(!m_cloud->client()->isSignedIn());
        // Seeded with "not seen" so a sign-in form that never opened fails here distinctly from
        // one that opened with an empty status.
        QCOMPARE(statusOnReturn, QString());
        QCOMPARE(m_profile->toolTip(), QStringLiteral("Profile · sign in or create an account"));
        QVERIFY(!m_reportsRefresh->isEnabled());
    }

    // A refused sign-in: the message in the sign-in form only (and the Cloud Sync line), the form stays open with
    // its button enabled again.
    void failedSignIn()
    {
        // A 400 with an invalid-credentials body; the expected result is the message "Incorrect
        // email or password.".
        m_cloud->server.route("POST", "/auth/v1/token",
                              {delayed(400, jsonText("{'error_code':'invalid_credentials','msg':'Invalid login "
                                                     "credentials'}"))});
        build();
        QString statusAfterFailure;
        bool enabledAfterFailure = false;
        bool stillOpen = false;
        m_responder->answerDialog<AccountDialog>([](AccountDialog *dialog) {
            dialog->signInButton()->click();
            return true;
        });
        m_responder->answerDialog<SignInDialog>([&](SignInDialog *dialog) {
            // Planted in the create form to prove a failed sign-in writes nothing there.
            dialogs()->createDialog()->setStatus(QStringLiteral("untouched"));
            dialog->emailField()->setText(QStringLiteral("ada@example.com"));
            dialog->passwordField()->setText(QStringLiteral("wrong"));
            dialog->submitButton()->click();
            return true;
        });
        // The same form answered again: it returns false while the delayed 400 is pending, so it
        // acts only once the failure message has replaced "Signing in...".
        m_responder->answerDialog<SignInDialog>([&](SignInDialog *dialog) {
            if (dialog->statusLabel()->text() == QLatin1String("Signing in...")) {
                return false; // still waiting for the answer
            }
            statusAfterFailure = dialog->statusLabel()->text();
            enabledAfterFailure = dialog->submitButton()->isEnabled();
            stillOpen = dialog->isVisible();
            dialog->cancelButton()->click();
            return true;
        });
        runFlow();
        QCOMPARE(statusAfterFailure, QStringLiteral("Incorrect email or password."));
        QVERIFY(enabledAfterFailure);
        QVERIFY(stillOpen);
        QCOMPARE(dialogs()->createDialog()->statusLabel()->text(), QStringLiteral("untouched"));
        // The failure also reaches the Cloud Sync line, and no session is stored.
        QCOMPARE(m_cloudStatus->text(), QStringLiteral("Incorrect email or password."));
        QVERIFY(!m_cloud->client()->isSignedIn());
    }

    // Creating an account: the three outcomes the service can give.
    void createAccount_data()
    {
        // Per row: the HTTP status and body of the signup reply, the create form's expected
        // message, whether a session results, and the account dialog's expected status.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("createStatus");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("accountStatus");
        // A 200 without tokens leaves the account waiting for confirmation; the message names the
        // trimmed e-mail and nothing is signed in.
        QTest::newRow("confirmation e-mail sent")
            << 200 << jsonText("{'id':'u-1','confirmation_sent_at':'2026-03-01T08:15:00Z'}")
            << "Check grace@example.com for the verification link, then sign in." << false
            << "Not connected. Sign in or create an account to sync reports.";
        // A 200 with tokens signs in at once and closes the form itself, so no second
        // CreateAccountDialog answer is queued for this row.
        QTest::newRow("signed in at once")
            << 200
            << CloudFixture::tokenResponse(QStringLiteral("a"), QStringLiteral("r"),
                                           QStringLiteral("grace@example.com"), QStringLiteral("Grace Hopper"))
            << "Account connected successfully." << true << "Connected as Grace Hopper\ngrace@example.com";
        // A 422 "already registered" is turned into advice to sign in instead.
        QTest::newRow("already registered") << 422 << jsonText("{'msg':'User already registered'}")
                                            << "That email is already registered. Sign in instead." << false
                                            << "Not connected. Sign in or create an account to sync reports.";
    }
    void createAccount()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, createStatus);
        QFETCH(bool, signedIn);
        QFETCH(QString, accountStatus);
        m_cloud->server.route("POST", "/auth/v1/signup", {delayed(status, reply)});
        build();
        QString seenStatus;
        bool enabledAfterAnswer = false;
        m_responder->answerDialog<AccountDialog>([](AccountDialog *dialog) {
            dialog->createButton()->click();
            return true;
        });
        m_responder->answerDialog<CreateAccountDialog>([&](CreateAccountDialog *dialog) {
            // Padded name and e-mail; the recorded signup body must hold both trimmed, the name
            // under data.name.
            dialog->nameField()->setText(QStringLiteral(" Grace Hopper "));
            dialog->emailField()->setText(QStringLiteral("grace@example.com "));
            dialog->passwordField()->setText(QStringLiteral("pw"));
            QTest::keyClick(dialog->passwordField(), Qt::Key_Return);
            seenStatus = dialog->statusLabel()->text();
            return true;
        });
        // Queued only when the form stays open; in the signed-in row it would never be used and
        // idle() would fail.
        if (!signedIn) {
            // The form stays open with the outcome in it.
            m_responder->answerDialog<CreateAccountDialog>([&](CreateAccountDialog *dialog) {
                // Skipped while the busy text is still showing, so the button is read only after
                // the delayed reply has arrived.
                if (dialog->statusLabel()->text() == QLatin1String("Creating your account...")) {
                    return false;
                }
                enabledAfterAnswer = dialog->submitButton()->isEnabled();
                dialog->cancelButton()->click();
                return true;
            });
        }
        runFlow();
        QCOMPARE(seenStatus, QStringLiteral("Creating your account..."));
        const QList<RecordedRequest> signUps = m_cloud->server.requestsTo("POST", "/auth/v1/signup");
        QCOMPARE(signUps.size(), 1);
        QCOMPARE(signUps.first().jsonBody().value(QStringLiteral("email")).toString(),
                 QStringLiteral("grace@example.com"));
        QCOMPARE(signUps.first().jsonBody().value(QStringLiteral("data")).toObject().value(QStringLiteral("name")),
                 QJsonValue(QStringLiteral("Grace Hopper")));
        QCOMPARE(dialogs()->createDialog()->statusLabel()->text(), createStatus);
        QCOMPARE(m_cloud->client()->isSignedIn(), signedIn);
        QCOMPARE(dialogs()->accountDialog()->statusLabel()->text(), accountStatus);
        // In every row the submit button ends enabled, whether the form closed or stayed open.
        QVERIFY(dialogs()->createDialog()->submitButton()->isEnabled());
        if (!signedIn) {
            QVERIFY(enabledAfterAnswer);
        }
    }

    // After the confirmation e-mail, signing in starts with the address already filled in.
    void pendingAccountLeadsToSignIn()
    {
        // Answered at once with a user but no tokens, which the form reports with a "Check ..."
        // message, the pending case.
        m_cloud->server.route("POST", "/auth/v1/signup", 200, jsonText("{'user':{'id':'u-1'}}"));
        build();
        QString emailInSignIn;
        m_responder->answerDialog<AccountDialog>([](AccountDialog *dialog) {
            dialog->createButton()->click();
            return true;
        });
        m_responder->answerDialog<CreateAccountDialog>([&](CreateAccountDialog *dialog) {
            dialog->nameField()->setText(QStringLiteral("Grace"));
            dialog->emailField()->setText(QStringLiteral("grace@example.com"));
            dialog->passwordField()->setText(QStringLiteral("pw"));
            dialog->submitButton()->click();
            return true;
        });
        m_responder->answerDialog<CreateAccountDialog>([&](CreateAccountDialog *dialog) {
            // Waits for the pending message before switching to the sign-in form.
            if (!dialog->statusLabel()->text().startsWith(QLatin1String("Check "))) {
                return false;
            }
            dialog->switchButton()->click();
            return true;
        });
        m_responder->answerDialog<SignInDialog>([&](SignInDialog *dialog) {
            // The e-mail typed into the create form is expected to be carried over to the sign-in
            // form.
            emailInSignIn = dialog->emailField()->text();
            dialog->reject();
            return true;
        });
        runFlow();
        QCOMPARE(emailInSignIn, QStringLiteral("grace@example.com"));
    }
};

QTEST_MAIN(TestAccountViews)
#include "tst_accountviews.moc"
