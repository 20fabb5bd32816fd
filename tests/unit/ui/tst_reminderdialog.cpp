/*
 * Tests ReminderDialog, the break window, against a FakePlatform and a RecordingBreakSound whose
 * recorded effects the tests read back: keyboard grab, taskbar, window stacking, lock, alerts and
 * music. make() turns an Options value into a ReminderRequest whose password check counts its
 * calls and accepts only kPassword. init() rebuilds the fake platform, the sound and the counter
 * before each test. The countdown and enforcement are driven by calling countdownTick() and
 * enforcementTick() directly, and password prompts are answered by a ModalResponder set up before
 * the action that opens them.
 */
#include "ModalResponder.h"
#include "RecordingBreakSound.h"
#include "platform/fake/FakePlatform.h"
#include "ui/breaks/ReminderDialog.h"
#include "ui/breaks/ScreenCover.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The only password the check accepts; the Wrong answer submits its upper-case form.
const QString kPassword = QStringLiteral("let me work");

// The options of one dialog, with the values of a plain notice by default.
struct Options {
    // 0 means no countdown, which the layout tests show as "Ready" with a "Got It" button.
    int countdown = 0;
    bool fullScreen = false;
    int transparency = 0;
    bool fade = false;
    bool lockAtEnd = false;
    bool passwordRequired = false;
    // When false, make() leaves the password check empty, so a required password has nothing to
    // check it.
    bool withCheck = true;
    // Number of snoozes allowed; snoozesLengthenTheCountdown shows each one adding a minute.
    int snoozes = 0;
    QString alert;
    QString music;
    QString wallpaper;
    // Together with a countdown of at least 1, enforced makes the dialog blocking, as laysOutTexts
    // checks.
    bool enforced = false;
    bool resumeAllowed = false;
};

// How a test tries to end the dialog, and how it answers a password prompt.
enum class Action { Escape, OtherKey, Close, Button };
// Answer::None expects no prompt at all; Right and Wrong submit a password through the prompt, and
// Cancel closes it unanswered.
enum class Answer { None, Right, Wrong, Cancel };

} // namespace

// Registered so both enums can be QTest data columns and be read with QFETCH.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Answer)

class ReminderDialogTest : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object and is rebuilt in place by init(), so its address stays the
    // same between tests.
    FakePlatform m_platform;
    RecordingBreakSound m_sound;
    // Counts password checks within one test, which separates an answered prompt from a cancelled
    // one.
    int m_checks = 0;

    std::unique_ptr<ReminderDialog> make(const Options &o)
    {
        // Left empty unless withCheck is set, to model a password requirement with no check
        // available.
        ReminderDialog::PasswordCheck check;
        if (o.withCheck) {
            check = [this](const QString &text) {
                ++m_checks;
                return text == kPassword;
            };
        }
        ReminderRequest request;
        request.title = QStringLiteral("Relax Eyes");
        request.message = QStringLiteral("Rest now.");
        request.countdownSeconds = o.countdown;
        request.fullScreen = o.fullScreen;
        request.transparencyPercent = o.transparency;
        request.fadeIn = o.fade;
        request.lockAtEnd = o.lockAtEnd;
        request.passwordRequired = o.passwordRequired;
        request.snoozeLimit = o.snoozes;
        request.alertSoundPath = o.alert;
        request.musicPath = o.music;
        request.wallpaperPath = o.wallpaper;
        request.passwordCheck = check;
        request.enforced = o.enforced;
        request.resumeAllowed = o.resumeAllowed;
        // The dialog gets the fake services and the recording sound, so each effect it has lands
        // in fields the tests can read.
        return std::make_unique<ReminderDialog>(request, &m_platform.services(), nullptr, &m_sound);
    }

    // Returns the index-th QLabel with that object name, in findChildren order, or nullptr if
    // there are fewer; index 1 picks the second "MutedText" label, which is the note.
    static QLabel *labelNamed(QWidget *dialog, const QString &objectName, int index = 0)
    {
        QList<QLabel *> matches;
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            if (label->objectName() == objectName) {
                matches.append(label);
            }
        }
        return index < matches.size() ? matches.at(index) : nullptr;
    }

    // Returns the first push button whose text starts with prefix and whose direct parent is not
    // the dialog itself, or nullptr.
    static QPushButton *buttonStartingWith(QWidget *dialog, const QString &prefix)
    {
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text().startsWith(prefix) && button->parentWidget() != dialog) {
                return button; // buttons in a row live inside the card
            }
        }
        return nullptr;
    }

private slots:
    // QTest runs init() before every test function; the fake platform is destroyed and rebuilt in
    // the same storage, so its state starts fresh while the member keeps its address.
    void init()
    {
        m_platform.~FakePlatform();
        new (&m_platform) FakePlatform;
        // Recorded alerts and music state start empty for each test.
        m_sound = RecordingBreakSound();
        m_checks = 0;
    }

    void formatsCountdown_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        // Shown as minutes and two-digit seconds, so 300 gives "5:00".
        QTest::newRow("five minutes") << 300 << "5:00";
        QTest::newRow("twenty seconds") << 20 << "0:20";
        // Minutes are not folded into hours: 3725 s is 62 min 5 s, shown as "62:05".
        QTest::newRow("over an hour") << 3725 << "62:05";
        QTest::newRow("zero") << 0 << "0:00";
        // Negative input clamps to "0:00".
        QTest::newRow("negative") << -5 << "0:00";
        QTest::newRow("one minute") << 60 << "1:00";
    }
    void formatsCountdown()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(formatBreakCountdown(seconds), text);
    }

    void clampsTransparency_data()
    {
        QTest::addColumn<int>("transparency");
        QTest::addColumn<qreal>("opacity");
        // Opacity is 1 minus transparency/100, kept within 0.35 to 1: 50 gives 0.5, -5 gives 1.0,
        // and 65 or anything above gives 0.35.
        QTest::newRow("opaque") << 0 << 1.0;
        QTest::newRow("below range") << -5 << 1.0;
        QTest::newRow("half") << 50 << 0.5;
        QTest::newRow("limit") << 65 << 0.35;
        QTest::newRow("past limit") << 80 << 0.35;
        QTest::newRow("fully transparent") << 100 << 0.35;
    }
    void clampsTransparency()
    {
        QFETCH(int, transparency);
        QFETCH(qreal, opacity);
        QVERIFY(qFuzzyCompare(ReminderDialog::opacityForTransparency(transparency), opacity));
        Options o;
        o.transparency = transparency;
        auto dialog = make(o);
        // The dialog applies the same opacity to itself when constructed, before it is shown.
        QVERIFY(qAbs(dialog->windowOpacity() - opacity) < 0.01);
    }

    void fadesInToTheTargetOpacity()
    {
        Options o;
        o.fade = true;
        o.transparency = 40;
        auto dialog = make(o);
        // With fade on, the dialog starts fully transparent before show().
        QCOMPARE(dialog->windowOpacity(), 0.0);
        dialog->show();
        // Waits until the fade animation exists or has already moved the opacity, so a fast run
        // still passes.
        QTRY_VERIFY(dialog->findChild<QPropertyAnimation *>() != nullptr || dialog->windowOpacity() > 0.0);
        if (auto *animation = dialog->findChild<QPropertyAnimation *>()) {
            QCOMPARE(animation->propertyName(), QByteArray("windowOpacity"));
            // The end value 0.6 equals opacityForTransparency(40), reached over 300 ms.
            QCOMPARE(animation->endValue().toReal(), 0.6);
            QCOMPARE(animation->duration(), 300);
        }
        // Whichever path ran, the window settles at the 0.6 target.
        QTRY_VERIFY(qAbs(dialog->windowOpacity() - 0.6) < 0.01);
    }

    // Where the system does not blend windows (no compositor, or a Wayland desktop the program cannot draw over),
    // a break is opaque and does not fade: nothing asks the windowing system for a translucency it lacks.
    void staysOpaqueWithoutBlending()
    {
        // The fake stacking service reports that windows are not blended.
        m_platform.stacking->blending = false;
        Options o;
        o.fade = true;
        o.transparency = 40;
        o.fullScreen = true;
        o.countdown = 5;
        auto dialog = make(o);
        // The target ignores the 40 % transparency and stays 1.0.
        QCOMPARE(dialog->targetOpacity(), 1.0);
        QCOMPARE(dialog->windowOpacity(), 1.0);
        dialog->show();
        // Longer than the 300 ms fade, so a started animation would exist by now.
        QTest::qWait(400);
        QVERIFY(!dialog->findChild<QPropertyAnimation *>());
        QCOMPARE(dialog->windowOpacity(), 1.0);
        // Any cover windows of the full-screen break are opaque as well.
        for (ScreenCover *cover : dialog->covers()) {
            QCOMPARE(cover->windowOpacity(), 1.0);
        }
    }

    void laysOutTexts_data()
    {
        QTest::addColumn<int>("countdown");
        QTest::addColumn<bool>("enforced");
        QTest::addColumn<bool>("resume");
        QTest::addColumn<bool>("password");
        QTest::addColumn<QString>("countdownText");
        QTest::addColumn<QString>("buttonText"); // empty: no button shown
        QTest::addColumn<QString>("note");       // empty: no note
        // Every blocking note opens with this sentence; the rows append whichever way out applies.
        const QString blocked = QStringLiteral("The computer is blocked until the break ends.");
        QTest::newRow("exercise notice") << 0 << false << false << false << "Ready"
                                         << "Got It"
                                         << "";
        // Without a countdown, enforced and password count for nothing: the texts match a plain
        // notice and the dialog does not block.
        QTest::newRow("enforced without countdown is a notice") << 0 << true << false << true << "Ready"
                                                                << "Got It"
                                                                << "";
        // A countdown that is not enforced shows the time and a "Resume Work" button, with no
        // note.
        QTest::newRow("20-20-20") << 20 << false << false << false << "0:20"
                                  << "Resume Work"
                                  << "";
        // Blocking with neither resume nor password gives no button at all, and the note offers no
        // way out.
        QTest::newRow("blocking, nothing") << 300 << true << false << false << "5:00"
                                           << "" << blocked;
        QTest::newRow("blocking, resume") << 300 << true << true << false << "5:00"
                                          << "Resume Work" << blocked + " Use the button to resume work early.";
        QTest::newRow("blocking, password")
            << 300 << true << false << true << "5:00"
            << "" << blocked + " Press Esc and enter your break password to end it early.";
        QTest::newRow("blocking, password and resume")
            << 300 << true << true << true << "5:00"
            << "Resume Work" << blocked + " Use the button and enter your break password to resume work.";
    }
    void laysOutTexts()
    {
        QFETCH(int, countdown);
        QFETCH(bool, enforced);
        QFETCH(bool, resume);
        QFETCH(bool, password);
        QFETCH(QString, countdownText);
        QFETCH(QString, buttonText);
        QFETCH(QString, note);
        Options o;
        o.countdown = countdown;
        o.enforced = enforced;
        o.resumeAllowed = resume;
        o.passwordRequired = password;
        auto dialog = make(o);
        dialog->show();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Relax Eyes"));
        // Labels are found by object name: the title, then the message as the first "MutedText"
        // label.
        QCOMPARE(labelNamed(dialog.get(), "PageTitle")->text(), QStringLiteral("Relax Eyes"));
        QCOMPARE(labelNamed(dialog.get(), "MutedText")->text(), QStringLiteral("Rest now."));
        QCOMPARE(labelNamed(dialog.get(), "MetricValue")->text(), countdownText);
        QLabel *noteLabel = labelNamed(dialog.get(), "MutedText", 1);
        QCOMPARE(noteLabel ? noteLabel->text() : QString(), note);
        QPushButton *primary = nullptr;
        // Several PrimaryAction buttons may exist; the last visible one in findChildren order is
        // the one compared.
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->objectName() == QLatin1String("PrimaryAction") && button->isVisible()) {
                primary = button;
            }
        }
        QCOMPARE(primary ? primary->text() : QString(), buttonText);
        // Blocking needs both a countdown of at least one second and enforced.
        QCOMPARE(dialog->isBlocking(), countdown >= 1 && enforced);
        // Every layout stays on top of other windows.
        QVERIFY(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void sizesNoticeAndFullScreen()
    {
        Options notice;
        auto small = make(notice);
        // A notice is a framed window of 560x360.
        QCOMPARE(small->size(), QSize(560, 360));
        QVERIFY(!small->windowFlags().testFlag(Qt::FramelessWindowHint));

        Options blocking;
        blocking.countdown = 60;
        blocking.enforced = true; // blocking is laid out full screen even without the full-screen flag
        auto big = make(blocking);
        QVERIFY(big->windowFlags().testFlag(Qt::FramelessWindowHint));
        // Full screen covers the primary screen's whole geometry.
        QCOMPARE(big->geometry(), QGuiApplication::primaryScreen()->geometry());
    }

    void snoozesLengthenTheCountdown()
    {
        Options o;
        o.countdown = 60;
        o.fullScreen = true;
        o.snoozes = 2; // a preview: full screen but not enforced
        auto dialog = make(o);
        dialog->show();
        QPushButton *snooze = buttonStartingWith(dialog.get(), "Snooze");
        QVERIFY(snooze);
        QVERIFY(snooze->isVisible());
        QCOMPARE(snooze->text(), QStringLiteral("Snooze 1 min (2 left)"));
        // One click: 60 s plus one minute gives 120 s, shown as "2:00", with one snooze left.
        snooze->click();
        QCOMPARE(snooze->text(), QStringLiteral("Snooze 1 min (1 left)"));
        QCOMPARE(dialog->remainingSeconds(), 120);
        QCOMPARE(labelNamed(dialog.get(), "MetricValue")->text(), QStringLiteral("2:00"));
        snooze->click();
        // With no snoozes left the button hides; a second minute brings the countdown to 180 s.
        QVERIFY(!snooze->isVisible());
        QCOMPARE(dialog->remainingSeconds(), 180);
        QCOMPARE(dialog->snoozesLeft(), 0);
        QVERIFY(dialog->isVisible()); // snoozing never closes the dialog
    }

    void snoozeOnlyOutsideBlockingBreaks_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("enforced");
        QTest::addColumn<bool>("visible");
        QTest::newRow("no snoozes") << 0 << false << false;
        QTest::newRow("one snooze") << 1 << false << true;
        // A blocking break offers no snooze, whatever the limit allows.
        QTest::newRow("blocking") << 3 << true << false;
    }
    void snoozeOnlyOutsideBlockingBreaks()
    {
        QFETCH(int, limit);
        QFETCH(bool, enforced);
        QFETCH(bool, visible);
        Options o;
        o.countdown = 60;
        o.snoozes = limit;
        o.enforced = enforced;
        auto dialog = make(o);
        dialog->show();
        QPushButton *snooze = buttonStartingWith(dialog.get(), "Snooze");
        // A missing button and a hidden one both count as not offered.
        QCOMPARE(snooze && snooze->isVisible(), visible);
    }

    void countsDownAndEnds_data()
    {
        QTest::addColumn<bool>("lockAtEnd");
        QTest::addColumn<QString>("alert");
        QTest::newRow("plain") << false << "";
        // The alert and the lock only come at the real end, and only when asked for.
        QTest::newRow("alert and lock") << true << "/sounds/end.wav";
    }
    void countsDownAndEnds()
    {
        QFETCH(bool, lockAtEnd);
        QFETCH(QString, alert);
        Options o;
        o.countdown = 2;
        o.enforced = true;
        o.lockAtEnd = lockAtEnd;
        o.alert = alert;
        o.music = QStringLiteral("/sounds/music.ogg");
        auto dialog = make(o);
        QSignalSpy accepted(dialog.get(), &QDialog::accepted);
        dialog->show();
        // Music starts as soon as the dialog is shown, before any tick.
        QCOMPARE(m_sound.musicStarted, QStringList{"/sounds/music.ogg"});
        QLabel *countdown = labelNamed(dialog.get(), "MetricValue");
        QCOMPARE(countdown->text(), QStringLiteral("0:02"));
        // Each tick takes off one second: 2 becomes 1, then 0.
        dialog->countdownTick();
        QCOMPARE(countdown->text(), QStringLiteral("0:01"));
        dialog->countdownTick();
        QCOMPARE(countdown->text(), QStringLiteral("0:00"));
        // Reaching "0:00" is not yet the end: there is no alert, no lock, and the dialog is not
        // accepted.
        QVERIFY(m_sound.alerts.isEmpty());
        QCOMPARE(m_platform.lock->lockCalls, 0);
        QCOMPARE(accepted.count(), 0);

        dialog->countdownTick(); // one second after showing 0:00
        // The next tick accepts the dialog, hides it and ends blocking.
        QCOMPARE(accepted.count(), 1);
        QVERIFY(!dialog->isVisible());
        QVERIFY(!dialog->isBlocking());
        QCOMPARE(m_sound.alerts, alert.isEmpty() ? QStringList() : QStringList{alert});
        QCOMPARE(m_platform.lock->lockCalls, lockAtEnd ? 1 : 0);
        // Music stops, the taskbar comes back and no keyboard grab remains.
        QVERIFY(!m_sound.musicPlaying);
        QVERIFY(m_platform.taskbar->visible);
        QVERIFY(!m_platform.keyboard->isGrabbed());
    }

    // Screen lockers grab the keyboard themselves and refuse while another client holds it: the break ends
    // first (keyboard released, covers and prompts closed, taskbar back), then the session is locked.
    void locksOnlyOnceTheBreakHasEnded()
    {
        Options o;
        o.countdown = 1;
        o.enforced = true;
        o.lockAtEnd = true;
        o.passwordRequired = true;
        auto dialog = make(o);
        dialog->show();
        // The enforcement tick is what takes the keyboard.
        dialog->enforcementTick();
        QVERIFY(m_platform.keyboard->isGrabbed());
        // A snapshot taken from inside the lock call; the start values are the opposite of what
        // the test expects, so a callback that never ran fails the checks.
        struct AtLock {
            bool grabbed = true;
            bool taskbarVisible = false;
            int covers = -1;
            int blocking = -1;
            bool dialogVisible = true;
            bool promptOpen = true;
        } atLock;
        // onLock runs at the moment the fake lock is asked for and records what is still held
        // then.
        m_platform.lock->onLock = [&] {
            atLock.grabbed = m_platform.keyboard->isGrabbed();
            atLock.taskbarVisible = m_platform.taskbar->visible;
            atLock.covers = static_cast<int>(dialog->covers().size());
            atLock.blocking = ReminderDialog::blockingDialogCount();
            atLock.dialogVisible = dialog->isVisible();
            // True only if a modal window other than the dialog, such as the password prompt, is
            // still open.
            atLock.promptOpen =
                QApplication::activeModalWidget() != nullptr && QApplication::activeModalWidget() != dialog.get();
        };
        dialog->countdownTick(); // shows 0:00
        // The user is typing the password when the countdown runs out.
        QTimer::singleShot(0, dialog.get(), [&] {
            QTRY_VERIFY(QApplication::activeModalWidget() != dialog.get());
            dialog->countdownTick();
        });
        // Esc opens the password prompt, which runs its own event loop; the queued tick fires
        // inside that loop.
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QTRY_COMPARE(m_platform.lock->lockCalls, 1);
        // Cleared before the checks, so the callback, which captures locals by reference, cannot
        // run later.
        m_platform.lock->onLock = nullptr;
        QVERIFY(!atLock.grabbed);
        QVERIFY(atLock.taskbarVisible);
        QCOMPARE(atLock.covers, 0);
        QCOMPARE(atLock.blocking, 0);
        QVERIFY(!atLock.dialogVisible);
        QVERIFY(!atLock.promptOpen);
    }

    void earlyResumeNeitherLocksNorAlerts()
    {
        Options o;
        o.countdown = 300;
        o.enforced = true;
        o.resumeAllowed = true;
        o.lockAtEnd = true;
        o.alert = QStringLiteral("/sounds/end.wav");
        auto dialog = make(o);
        dialog->show();
        QPushButton *resume = buttonStartingWith(dialog.get(), "Resume Work");
        QVERIFY(resume);
        resume->click();
        // Resume counts as accepting, but it is an early end, so no lock or alert follows.
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(m_platform.lock->lockCalls, 0);
        QVERIFY(m_sound.alerts.isEmpty());
    }

    // Every way of ending a dialog early, for every combination of blocking, resume and password.
    void endsOnlyAsPermitted_data()
    {
        QTest::addColumn<bool>("blocking");
        QTest::addColumn<bool>("resume");
        QTest::addColumn<bool>("password");
        // When false, the dialog is built without any password check.
        QTest::addColumn<bool>("withCheck");
        QTest::addColumn<Action>("action");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("ends");

        // Notices (not blocking): Esc and close end them, behind the password when one is required.
        QTest::newRow("notice esc") << false << false << false << true << Action::Escape << Answer::None << true;
        QTest::newRow("notice other key")
            << false << false << false << true << Action::OtherKey << Answer::None << false;
        QTest::newRow("notice esc right") << false << false << true << true << Action::Escape << Answer::Right << true;
        QTest::newRow("notice esc wrong") << false << false << true << true << Action::Escape << Answer::Wrong << false;
        QTest::newRow("notice esc cancel")
            << false << false << true << true << Action::Escape << Answer::Cancel << false;
        // A notice that needs a password but has no check ends on Esc without any prompt.
        QTest::newRow("notice esc, no check")
            << false << false << true << false << Action::Escape << Answer::None << true;
        QTest::newRow("notice close") << false << false << false << true << Action::Close << Answer::None << true;
        QTest::newRow("notice close right") << false << false << true << true << Action::Close << Answer::Right << true;
        QTest::newRow("notice close cancel")
            << false << false << true << true << Action::Close << Answer::Cancel << false;
        QTest::newRow("notice button") << false << false << false << true << Action::Button << Answer::None << true;
        QTest::newRow("notice button wrong")
            << false << false << true << true << Action::Button << Answer::Wrong << false;

        // Blocking with "Resume Work": the same rules as a notice, plus the button.
        QTest::newRow("resume esc") << true << true << false << true << Action::Escape << Answer::None << true;
        QTest::newRow("resume button") << true << true << false << true << Action::Button << Answer::None << true;
        QTest::newRow("resume button right") << true << true << true << true << Action::Button << Answer::Right << true;
        QTest::newRow("resume button wrong")
            << true << true << true << true << Action::Button << Answer::Wrong << false;
        QTest::newRow("resume esc cancel") << true << true << true << true << Action::Escape << Answer::Cancel << false;
        QTest::newRow("resume close") << true << true << false << true << Action::Close << Answer::None << true;
        QTest::newRow("resume close wrong") << true << true << true << true << Action::Close << Answer::Wrong << false;

        // Blocking without resume and without password: only the countdown ends it.
        QTest::newRow("locked esc") << true << false << false << true << Action::Escape << Answer::None << false;
        QTest::newRow("locked other key")
            << true << false << false << true << Action::OtherKey << Answer::None << false;
        QTest::newRow("locked close") << true << false << false << true << Action::Close << Answer::None << false;
        // A blocking break whose password cannot be checked has no way out but the countdown.
        QTest::newRow("locked, password without check, esc")
            << true << false << true << false << Action::Escape << Answer::None << false;

        // Blocking without resume, with password: Esc or a close request behind the password.
        QTest::newRow("password esc right") << true << false << true << true << Action::Escape << Answer::Right << true;
        QTest::newRow("password esc wrong")
            << true << false << true << true << Action::Escape << Answer::Wrong << false;
        QTest::newRow("password esc cancel")
            << true << false << true << true << Action::Escape << Answer::Cancel << false;
        QTest::newRow("password other key")
            << true << false << true << true << Action::OtherKey << Answer::None << false;
        QTest::newRow("password close right")
            << true << false << true << true << Action::Close << Answer::Right << true;
        QTest::newRow("password close cancel")
            << true << false << true << true << Action::Close << Answer::Cancel << false;
    }
    void endsOnlyAsPermitted()
    {
        QFETCH(bool, blocking);
        QFETCH(bool, resume);
        QFETCH(bool, password);
        QFETCH(bool, withCheck);
        QFETCH(Action, action);
        QFETCH(Answer, answer);
        QFETCH(bool, ends);

        Options o;
        // A notice has no countdown; blocking rows use 300 s together with enforced.
        o.countdown = blocking ? 300 : 0;
        o.enforced = blocking;
        o.resumeAllowed = resume;
        o.passwordRequired = password;
        o.withCheck = withCheck;
        auto dialog = make(o);
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        dialog->show();

        // Answers are queued before the action, because once the prompt opens it blocks in its own
        // event loop.
        ModalResponder responder;
        switch (answer) {
        case Answer::None:
            break;
        case Answer::Right:
            responder.enterText(kPassword);
            break;
        case Answer::Wrong:
            // The upper-case text fails the check, and the error message that follows must be
            // acknowledged too.
            responder.enterText(kPassword.toUpper());
            responder.acknowledgeMessage();
            break;
        case Answer::Cancel:
            responder.cancelInput();
            break;
        }

        switch (action) {
        case Action::Escape:
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
            break;
        case Action::OtherKey:
            QTest::keyClick(dialog.get(), Qt::Key_A);
            // Alt+F4 is sent as an ordinary key press and must not end the dialog either.
            QTest::keyClick(dialog.get(), Qt::Key_F4, Qt::AltModifier);
            if (blocking) {
                QTest::keyClick(dialog.get(), Qt::Key_Return); // no default button to press
            }
            break;
        case Action::Close:
            dialog->close();
            break;
        case Action::Button: {
            // Notices end with "Got It" and blocking breaks with "Resume Work".
            QPushButton *button =
                buttonStartingWith(dialog.get(), blocking ? QStringLiteral("Resume Work") : QStringLiteral("Got It"));
            QVERIFY(button && button->isVisible());
            button->click();
            break;
        }
        }

        QVERIFY(responder.idle()); // every expected prompt did come up
        QCOMPARE(finished.count(), ends ? 1 : 0);
        QCOMPARE(dialog->isVisible(), !ends);
        const bool prompted = answer != Answer::None;
        // Each row with an answer brings up one prompt with the same title and label.
        QCOMPARE(responder.inputTitles, prompted ? QStringList{"Password required"} : QStringList());
        QCOMPARE(responder.inputLabels, prompted ? QStringList{"Enter the break password:"} : QStringList());
        // The check only runs when text is submitted; Cancel never reaches it.
        QCOMPARE(m_checks, (answer == Answer::Right || answer == Answer::Wrong) ? 1 : 0);
        if (answer == Answer::Wrong) {
            // A wrong password shows exactly this one message and leaves the dialog open.
            QCOMPARE(responder.messageTitles, QStringList{"Glarewell"});
            QCOMPARE(responder.messageTexts, QStringList{"Incorrect password."});
        } else {
            QVERIFY(responder.messageTexts.isEmpty());
        }
    }

    void countdownEndClosesAnOpenPrompt()
    {
        Options o;
        o.countdown = 1;
        o.enforced = true;
        o.passwordRequired = true;
        auto dialog = make(o);
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        dialog->show();
        dialog->countdownTick(); // shows 0:00
        // While the prompt is open, the countdown runs out.
        QTimer::singleShot(0, dialog.get(), [&] {
            QTRY_VERIFY(QApplication::activeModalWidget() != dialog.get());
            dialog->countdownTick();
        });
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QCOMPARE(finished.count(), 1);
        // The countdown end accepts the dialog and closes the prompt without ever calling the
        // check.
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!qobject_cast<QDialog *>(QApplication::activeModalWidget()));
        QCOMPARE(m_checks, 0);
    }

    void blockingBreakHoldsTheSystemUntilItEnds()
    {
        Options o;
        o.countdown = 300;
        o.enforced = true;
        o.resumeAllowed = true;
        auto dialog = make(o);
        // A blocking dialog is counted, and the taskbar hidden, as soon as it is constructed,
        // before show().
        QCOMPARE(ReminderDialog::blockingDialogCount(), 1);
        QVERIFY(!m_platform.taskbar->visible);
        dialog->show();
        dialog->enforcementTick();
        // The enforcement tick grabs the keyboard for this window, keeps it above others and
        // raises it.
        QCOMPARE(m_platform.keyboard->grabbedFor, dialog->windowHandle());
        QVERIFY(m_platform.stacking->keptAbove.contains(dialog->windowHandle()));
        QVERIFY(m_platform.stacking->raised.contains(dialog->windowHandle()));

        m_platform.taskbar->visible = true; // something brought the panel back
        dialog->enforcementTick();
        // Each tick hides the taskbar again.
        QVERIFY(!m_platform.taskbar->visible);

        // With resume allowed and no password, Esc ends the break and releases the grab, the
        // taskbar and the covers.
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QCOMPARE(ReminderDialog::blockingDialogCount(), 0);
        QVERIFY(!m_platform.keyboard->isGrabbed());
        QVERIFY(m_platform.taskbar->visible);
        QVERIFY(dialog->covers().isEmpty());
    }

    void destroyingAnOpenBreakReleasesEverything()
    {
        Options o;
        o.countdown = 300;
        o.enforced = true;
        o.music = QStringLiteral("/sounds/music.ogg");
        auto dialog = make(o);
        dialog->show();
        dialog->enforcementTick();
        QVERIFY(m_platform.keyboard->isGrabbed());
        // Destroying the dialog while it is open releases everything, just as an ordinary end
        // would.
        dialog.reset();
        QVERIFY(!m_platform.keyboard->isGrabbed());
        QVERIFY(m_platform.taskbar->visible);
        QCOMPARE(ReminderDialog::blockingDialogCount(), 0);
        QVERIFY(!m_sound.musicPlaying);
    }

    void twoBlockingBreaksShareTheKeyboard()
    {
        Options o;
        o.countdown = 300;
        o.enforced = true;
        o.resumeAllowed = true;
        auto first = make(o);
        first->show();
        first->enforcementTick();
        auto second = make(o);
        second->show();
        second->enforcementTick();
        QCOMPARE(ReminderDialog::blockingDialogCount(), 2);
        // The newest blocking break holds the grab.
        QCOMPARE(m_platform.keyboard->grabbedFor, second->windowHandle());
        // An enforcement tick from the older break leaves the grab with the newer one.
        first->enforcementTick(); // the older break does not take the keyboard back
        QCOMPARE(m_platform.keyboard->grabbedFor, second->windowHandle());

        second->accept();
        // When the newer break ends, the grab passes back to the older one.
        QCOMPARE(m_platform.keyboard->grabbedFor, first->windowHandle());
        QVERIFY(!m_platform.taskbar->visible || ReminderDialog::blockingDialogCount() == 1);
        first->accept();
        QVERIFY(!m_platform.keyboard->isGrabbed());
        // Once both breaks have ended, no grab and no blocking count remain.
        QCOMPARE(ReminderDialog::blockingDialogCount(), 0);
    }

    void noticesTouchNothing()
    {
        Options o;
        o.countdown = 20;
        auto dialog = make(o);
        dialog->show();
        // Even an enforcement tick changes nothing for a notice.
        dialog->enforcementTick();
        QCOMPARE(ReminderDialog::blockingDialogCount(), 0);
        QVERIFY(!m_platform.keyboard->isGrabbed());
        QVERIFY(m_platform.taskbar->visible);
        QVERIFY(m_platform.stacking->keptAbove.isEmpty());
        QVERIFY(dialog->covers().isEmpty());
    }

    void paintsTheWallpaperCentred()
    {
        QTemporaryDir dir;
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // Left half red, right half blue.
        for (int y = 0; y < 20; ++y) {
            for (int x = 20; x < 40; ++x) {
                picture.setPixel(x, y, qRgb(0, 0, 255));
            }
        }
        const QString path = dir.filePath("wall.png");
        QVERIFY(picture.save(path));

        Options o;
        o.wallpaper = path;
        auto dialog = make(o);
        dialog->show();
        const QImage shot = dialog->grab().toImage();
        // 40x20 expanded to cover 560x360 becomes 720x360, cut by 80 px on each side.
        QCOMPARE(QColor(shot.pixel(3, 180)), QColor(Qt::red));
        QCOMPARE(QColor(shot.pixel(556, 180)), QColor(Qt::blue));
        QCOMPARE(QColor(shot.pixel(3, 3)), QColor(Qt::red));

        // A missing file gives a dialog with no wallpaper painted: the left edge is not red.
        o.wallpaper = dir.filePath("missing.png");
        auto plain = make(o);
        plain->show();
        const QImage plainShot = plain->grab().toImage();
        QVERIFY(QColor(plainShot.pixel(3, 180)) != QColor(Qt::red));
    }
};

QTEST_MAIN(ReminderDialogTest)
#include "tst_reminderdialog.moc"
