/*
 * Runs an enforced full-screen break, a ReminderDialog built from a ReminderRequest with the
 * services from createPlatformServices(), in a real X session, driving input with xdotool and
 * reading the outcome with xdotool, xwininfo and xev. One test checks that during a
 * password-protected break no key reaches another client, that Esc and the password end the break,
 * and that keys reach that client afterwards. Two others split the screen into two monitors with
 * xrandr and check the cover window on the second one. cleanup joins the monitors back and waits
 * for a single screen, so each test starts from one.
 */
#include "RecordingBreakSound.h"
#include "platform/PlatformServices.h"
#include "ui/breaks/ReminderDialog.h"
#include "ui/breaks/ScreenCover.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

const QString kPassword = QStringLiteral("secret");

// Waits at most 10 seconds and returns only standard output, trimmed; a program that fails to
// start yields an empty string.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

void xdotool(const QStringList &arguments)
{
    run(QStringLiteral("xdotool"), arguments);
}

// Records the keys a widget receives.
class KeyLog : public QObject {
public:
    QList<int> keys;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            keys.append(static_cast<QKeyEvent *>(event)->key());
        }
        return false;
    }
};

// Another X client with a window that prints every key it receives.
class KeyProbe {
public:
    KeyProbe()
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // Unbuffered, so each event shows up as soon as xev handles it.
        m_process.start(QStringLiteral("stdbuf"), {"-o0", "xev", "-event", "keyboard", "-name", "GlarewellKeyProbe",
                                                   "-geometry", "240x160+30+30"});
    }
    ~KeyProbe()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    QString window()
    {
        if (m_window.isEmpty()) {
            // xdotool may print several ids and only the first line is kept; an empty result is
            // stored as empty, so the next call searches again.
            m_window = run(QStringLiteral("xdotool"), {"search", "--name", "GlarewellKeyProbe"}).section('\n', 0, 0);
        }
        return m_window;
    }
    QString received()
    {
        m_output += QString::fromLocal8Bit(m_process.readAll());
        return m_output;
    }
    bool sawKeys() { return received().contains(QLatin1String("KeyPress")); }
    // Reads pending output first, so text the probe has already sent is dropped too instead of
    // turning up on the next call.
    void forget() { received(), m_output.clear(); }

private:
    QProcess m_process;
    QString m_window;
    QString m_output;
};

} // namespace

class BreakBlockingTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PlatformServices> m_platform;
    RecordingBreakSound m_sound;

    std::unique_ptr<ReminderDialog> makeBreak(bool password, bool resume)
    {
        ReminderRequest request;
        request.title = QStringLiteral("Relax Eyes");
        request.message = QStringLiteral("Rest now.");
        request.countdownSeconds = 300;
        request.fullScreen = true;
        request.fadeIn = false;
        request.passwordRequired = password;
        request.snoozeLimit = 3;
        request.passwordCheck = [](const QString &text) { return text == kPassword; };
        request.enforced = true;
        request.resumeAllowed = resume;
        return std::make_unique<ReminderDialog>(request, m_platform.get(), nullptr, &m_sound);
    }

    // Whether the topmost window at a screen point is `window` or the window manager's frame around it.
    static bool topWindowAt(int x, int y, WId window)
    {
        // Moves the pointer there and asks xdotool which window is under it; the WINDOW= line of
        // the shell-style output holds the id in decimal.
        xdotool({"mousemove", QString::number(x), QString::number(y)});
        const QString found =
            run(QStringLiteral("xdotool"), {"getmouselocation", "--shell"}).section("WINDOW=", 1).section('\n', 0, 0);
        if (found.toULongLong() == window) {
            return true;
        }
        // When the hit is the frame the window manager put around the window, the window appears
        // in the frame's tree as "0x", its hex id and a space.
        const QString tree = run(QStringLiteral("xwininfo"), {"-tree", "-id", found});
        return tree.contains(QStringLiteral("0x%1 ").arg(window, 0, 16));
    }

    static void splitScreen()
    {
        // Two 640x800 monitors side by side, the left at x 0 and the right at x 640; the figures
        // after the slashes are physical sizes in millimetres.
        run(QStringLiteral("xrandr"), {"--setmonitor", "LEFT", "640/169x800/211+0+0", "screen"});
        run(QStringLiteral("xrandr"), {"--setmonitor", "RIGHT", "640/169x800/211+640+0", "none"});
    }

    static void joinScreens()
    {
        run(QStringLiteral("xrandr"), {"--delmonitor", "RIGHT"});
        run(QStringLiteral("xrandr"), {"--delmonitor", "LEFT"});
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("needs the X session of scripts/with-x-session.sh");
        }
        m_platform = createPlatformServices();
    }

    void cleanup()
    {
        joinScreens();
        QTRY_COMPARE(QGuiApplication::screens().size(), 1);
    }

    void blockingBreakKeepsKeysFromOtherPrograms()
    {
        KeyProbe probe;
        QTRY_VERIFY(!probe.window().isEmpty());
        // Before the break the probe gets keys like any window.
        xdotool({"windowactivate", "--sync", probe.window()});
        xdotool({"key", "x"});
        QTRY_VERIFY(probe.sawKeys());
        probe.forget();

        auto dialog = makeBreak(true, false);
        KeyLog log;
        dialog->installEventFilter(&log);
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        dialog->show();
        // Polled, since the test does not assume the grab is in place when show() returns.
        QTRY_VERIFY(m_platform->keyboardBlocker->isGrabbed());
        const QString dialogWindow = QString::number(dialog->winId());
        QTRY_COMPARE(run(QStringLiteral("xdotool"), {"getactivewindow"}), dialogWindow);

        // Task switching, Super, and even typing after focus was forced onto the probe reach no other program.
        xdotool({"key", "alt+Tab"});
        xdotool({"windowfocus", probe.window()});
        xdotool({"key", "super", "a", "alt+F4"});
        xdotool({"key", "F12"}); // comes after everything above, and lands in the break
        // F12 is sent last, so its arrival means all earlier keys were handled and checking the
        // probe afterwards cannot miss a late one.
        QTRY_VERIFY(log.keys.contains(Qt::Key_F12));
        QVERIFY2(!probe.sawKeys(), qPrintable(probe.received()));
        QVERIFY(dialog->isVisible());
        QCOMPARE(finished.count(), 0);
        QTRY_COMPARE(run(QStringLiteral("xdotool"), {"getactivewindow"}), dialogWindow);

        // Esc asks for the password; typing it into the prompt ends the break.
        QTimer typist;
        bool typed = false;
        // Every 20 ms this looks for the password prompt as the active modal widget; once it is
        // active, the password and Return are typed exactly once, from a detached shell so the
        // event loop keeps running.
        connect(&typist, &QTimer::timeout, this, [&] {
            auto *prompt = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!typed && prompt && prompt->isActiveWindow()) {
                typed = true;
                QProcess::startDetached(QStringLiteral("sh"),
                                        {"-c", "xdotool type --delay 30 " + kPassword + " && xdotool key Return"});
            }
        });
        typist.start(20);
        // Esc opens the prompt; the timer above answers it while QTRY spins the event loop for up
        // to 20 seconds.
        xdotool({"key", "Escape"});
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QVERIFY(typed);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!m_platform->keyboardBlocker->isGrabbed());

        // Afterwards keys reach other programs again.
        dialog.reset();
        xdotool({"windowactivate", "--sync", probe.window()});
        xdotool({"key", "b"});
        QTRY_VERIFY(probe.received().contains(QLatin1String("keysym 0x62, b")));
    }

    void coversTheSecondScreen()
    {
        splitScreen();
        QTRY_COMPARE(QGuiApplication::screens().size(), 2);
        auto dialog = makeBreak(false, true);
        dialog->show();
        // With resume allowed and no password there is one cover, for the one screen beyond the
        // dialog's, sized to the right monitor at 640,0.
        QCOMPARE(dialog->covers().size(), 1);
        ScreenCover *cover = dialog->covers().constFirst();
        QCOMPARE(cover->geometry(), QRect(640, 0, 640, 800));
        QVERIFY(cover->isVisible());
        QTRY_COMPARE(dialog->geometry(), QRect(0, 0, 640, 800));

        // What the pointer finds on the right half is the cover, on the left half the break.
        QTRY_VERIFY(topWindowAt(900, 400, cover->winId()));
        QTRY_VERIFY(topWindowAt(300, 400, dialog->winId()));

        dialog->accept();
        // Accepting the break removes the covers at once.
        QVERIFY(dialog->covers().isEmpty());
    }

    void coversScreensAddedDuringTheBreak()
    {
        auto dialog = makeBreak(false, true);
        dialog->show();
        // With one screen there is no cover; after the split one appears for the right monitor and
        // the dialog shrinks to the left one, and joining the screens reverses both.
        QVERIFY(dialog->covers().isEmpty());
        splitScreen();
        QTRY_COMPARE(dialog->covers().size(), 1);
        QCOMPARE(dialog->covers().constFirst()->geometry(), QRect(640, 0, 640, 800));
        QTRY_COMPARE(dialog->geometry(), QRect(0, 0, 640, 800));

        joinScreens();
        QTRY_VERIFY(dialog->covers().isEmpty());
        QTRY_COMPARE(dialog->geometry(), QRect(0, 0, 1280, 800));
    }
};

QTEST_MAIN(BreakBlockingTest)
#include "tst_breakblocking.moc"
