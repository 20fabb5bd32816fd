/*
 * Checks global shortcuts end to end on X. Each test seeds settings into a fresh temporary store,
 * builds MainWindow over the real platform services, and then uses a helper client and xdotool to
 * focus another window, send keys or hold a grab. Results are read back from the window's state
 * and from the registered hash, which maps ids to action names. Waits poll with QTRY_* because X
 * events arrive asynchronously; a fixed wait is used only where nothing should change.
 */
#include "OtherProgram.h"
#include "TempStore.h"
#include "app/MainWindow.h"
#include "app/runtime/AppRuntime.h"
#include "app/runtime/HotkeyActions.h"
#include "platform/PlatformServices.h"
#include "platform/linux/x11/X11ForegroundWindow.h"
#include "state/AppState.h"
#include "ui/widgets/HotkeyEdit.h"

#include <QApplication>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QtTest>

namespace {

// Runs xdotool with QProcess::execute, which blocks until the process exits. The exit code is
// discarded, so a missing xdotool shows up only as a later comparison failing.
void xdotool(const QStringList &arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

// Sends one key sequence in xdotool's syntax, with modifiers and keysym joined by '+', such as
// "super+F6".
void pressKeys(const QString &keys)
{
    xdotool({QStringLiteral("key"), keys});
}

// The lock keys named (space-separated) are pressed once: on before, off again after.
void toggleLocks(const QString &locks)
{
    // SkipEmptyParts makes an empty string press nothing, while "Num_Lock Caps_Lock" presses both,
    // in that order.
    for (const QString &lock : locks.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        pressKeys(lock);
    }
}

// Returns 0 when X11ForegroundWindow reports no window, so a poll against a client's id keeps
// waiting instead of failing on the empty case.
quint32 activeId()
{
    X11ForegroundWindow source;
    const std::optional<ForegroundWindow> window = source.foregroundWindow();
    return window ? static_cast<quint32>(window->id) : 0;
}

} // namespace

// System-wide shortcuts on a real X server, pressed with xdotool while another program has the focus.
class TestHotkeysX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A QSKIP in initTestCase skips every test of the class, so nothing below runs on a
        // non-xcb platform.
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("needs an X server");
        }
    }
    // Each test gets its own TempStore, made before it and dropped after, so seeded combinations
    // and changed settings do not carry into the next test.
    void init() { m_store = std::make_unique<TempStore>(); }
    void cleanup() { m_store.reset(); }

    // The bound action runs, whichever lock keys are on.
    void shortcutWorksInAnotherProgram_data()
    {
        // The columns are the action name, the combination text stored for it, the keys xdotool
        // sends, the lock keys toggled around the press, the settings key read back, and its
        // expected string value.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("combination");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("locks");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Ctrl+Alt+K") << "increaseColorTemp"
                                    << "Ctrl+Alt+K"
                                    << "ctrl+alt+k"
                                    << ""
                                    << "filterIntensity"
                                    << "57";
        QTest::newRow("with Num Lock") << "increaseColorTemp"
                                       << "Ctrl+Alt+K"
                                       << "ctrl+alt+k"
                                       << "Num_Lock"
                                       << "filterIntensity"
                                       << "57";
        // Here the stored combination is lower-case, the same text as the xdotool keys.
        QTest::newRow("with Caps Lock") << "decreaseBrightness"
                                        << "ctrl+shift+d"
                                        << "ctrl+shift+d"
                                        << "Caps_Lock"
                                        << "dimmingStrength"
                                        << "39";
        QTest::newRow("with both locks") << "decreaseColorTemp"
                                         << "Alt+7"
                                         << "alt+7"
                                         << "Num_Lock Caps_Lock"
                                         << "filterIntensity"
                                         << "47";
        // The stored "Win" modifier is sent as xdotool's "super".
        QTest::newRow("Win and a function key") << "toggleProtection"
                                                << "Win+F6"
                                                << "super+F6"
                                                << ""
                                                << "protectionEnabled"
                                                << "true";
        QTest::newRow("single key") << "focusBlur"
                                    << "F9"
                                    << "F9"
                                    << ""
                                    << "focusMode"
                                    << "blur";
        QTest::newRow("Shift+Space") << "magicDarkMode"
                                     << "Shift+Space"
                                     << "shift+space"
                                     << ""
                                     << "dimmingStrength"
                                     << "80";
    }
    void shortcutWorksInAnotherProgram()
    {
        QFETCH(QString, action);
        QFETCH(QString, combination);
        QFETCH(QString, keys);
        QFETCH(QString, locks);
        QFETCH(QString, setting);
        QFETCH(QString, expected);
        {
            // The seeding AppState lives only in this block, so it is destroyed before MainWindow
            // is built. Its setter is reached through the pointer to member that the action table
            // holds for this action's combination.
            AppState seed;
            (seed.*HotkeyActions::action(action)->combination.set)(combination);
        }
        auto platform = createPlatformServices();
        MainWindow window(*platform);
        // Registration must have succeeded before any key is sent; otherwise a missing grab would
        // look like a slow handler.
        QVERIFY(window.runtime().hotkeyActions()->registered().values().contains(action));

        OtherProgram other(QStringLiteral(X11_CLIENT_PATH));
        QVERIFY(other.showWindow());
        other.send("activate");
        // Polls until the helper's window is in front, so the keys go to another program and not
        // to this test's window.
        QTRY_COMPARE(activeId(), other.windowId());

        // Each lock is pressed once before and once after the shortcut, which leaves it as it was
        // for the next row.
        toggleLocks(locks);
        pressKeys(keys);
        toggleLocks(locks);
        QTRY_COMPARE(window.state().settings().value(setting).toString(), expected);
        // Handling the shortcut must not pull the focus away from the other program.
        QCOMPARE(activeId(), other.windowId());
    }

    // A combination another client holds is refused; the other shortcuts still work, and it is taken once
    // that client lets go and the shortcuts are registered again.
    void combinationHeldElsewhereIsRefused()
    {
        auto grabber = std::make_unique<OtherProgram>(QStringLiteral(X11_CLIENT_PATH));
        // The helper grabs J with control+mod1 before the window exists, so the app's Ctrl+Alt+J
        // registration meets a combination that is already held.
        QCOMPARE(grabber->grab(QStringLiteral("j"), QStringLiteral("control+mod1")), QStringLiteral("grabbed"));
        {
            AppState seed;
            seed.setHotkeyDecreaseColorTemp(QStringLiteral("Ctrl+Alt+J"));
            seed.setHotkeyIncreaseColorTemp(QStringLiteral("Ctrl+Alt+K"));
        }
        auto platform = createPlatformServices();
        MainWindow window(*platform);
        // Only the K action is registered; the refused J action is absent from the hash.
        const QHash<int, QString> expected{{3, QStringLiteral("increaseColorTemp")}};
        QCOMPARE(window.runtime().hotkeyActions()->registered(), expected);

        pressKeys(QStringLiteral("ctrl+alt+k"));
        QTRY_COMPARE(window.state().filterIntensity(), 57);
        pressKeys(QStringLiteral("ctrl+alt+j"));
        // Nothing should happen here and there is no change to poll for, so a fixed wait comes
        // before the check that the value is still 57.
        QTest::qWait(300);
        QCOMPARE(window.state().filterIntensity(), 57);

        // The refused one is tried again when asked (its owner has let go), not at every registration.
        grabber.reset();
        // Registering again after the helper lets go still leaves the refused action out; only
        // retryRefused takes it.
        window.runtime().hotkeyActions()->registerHotkeys();
        QVERIFY(!window.runtime().hotkeyActions()->registered().contains(4));
        window.runtime().hotkeyActions()->retryRefused();
        QCOMPARE(window.runtime().hotkeyActions()->registered().value(4), QStringLiteral("decreaseColorTemp"));
        pressKeys(QStringLiteral("ctrl+alt+j"));
        // The decrease action now runs and moves the value from 57 to 52.
        QTRY_COMPARE(window.state().filterIntensity(), 52);
    }

    // Closing the window to the tray keeps the shortcuts: a press right after the close works, and another client
    // cannot take the combination. Quitting lets go of them.
    void shortcutsWorkRightAfterClosingToTheTray()
    {
        {
            AppState seed;
            seed.setHotkeyToggleFocus(QStringLiteral("Ctrl+Alt+L"));
        }
        auto platform = createPlatformServices();
        MainWindow window(*platform);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.close();
        // Passes when the window hid on close, or when this session has no tray at all.
        QVERIFY(!window.isVisible() || !QSystemTrayIcon::isSystemTrayAvailable());
        QTest::qWait(200);
        pressKeys(QStringLiteral("ctrl+alt+l"));
        QTRY_VERIFY_WITH_TIMEOUT(window.state().focusEnabled(), 1000);
        {
            // This taker ends with the inner block, before shutdown. Its grab is refused because
            // the app still holds Ctrl+Alt+L.
            OtherProgram taker(QStringLiteral(X11_CLIENT_PATH));
            QCOMPARE(taker.grab(QStringLiteral("l"), QStringLiteral("control+mod1")), QStringLiteral("refused"));
        }
        // After shutdown the grabs are released, so a new taker gets the same combination.
        window.runtime().shutdown();
        OtherProgram taker(QStringLiteral(X11_CLIENT_PATH));
        QCOMPARE(taker.grab(QStringLiteral("l"), QStringLiteral("control+mod1")), QStringLiteral("grabbed"));
    }

    // Shift with a digit is recorded as the digit with Shift ("Ctrl+Shift+1"), typed into the real field.
    void shiftedDigitIsRecorded()
    {
        auto platform = createPlatformServices();
        MainWindow window(*platform);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The field stands alone, outside the window. The callback writes into recorded by
        // reference, and both live until the test ends.
        HotkeyEdit field;
        QString recorded;
        field.setChangeCallback([&recorded](const QString &text) { recorded = text; });
        field.show();
        field.activateWindow();
        // xdotool sends keys to whatever has the focus, so the field must be active and focused
        // before the keys go out.
        QVERIFY(QTest::qWaitForWindowActive(&field));
        field.setFocus();
        QTRY_VERIFY(field.hasFocus());
        pressKeys(QStringLiteral("ctrl+shift+1"));
        QTRY_COMPARE(recorded, QStringLiteral("Ctrl+Shift+1"));
    }

private:
    // Set in init and reset in cleanup, so it is null between tests.
    std::unique_ptr<TempStore> m_store;
};

QTEST_MAIN(TestHotkeysX11)
#include "tst_hotkeysx11.moc"
