/*
 * Exercises the Win32 back ends against the real registry and message queue. It covers
 * run-at-login and theme values, idle-time tick arithmetic, hotkey text parsing and registration,
 * the taskbar transparency helper, the event log query and where settings are stored. Tests that
 * take a key path write under a scratch key for the current user, and cleanup deletes that key
 * after each test function. The settings and taskbar tests instead touch the program's own key and
 * a machine-wide value, and put them back themselves. The hotkey tests post WM_HOTKEY to this
 * thread and rely on the test's event loop to deliver it.
 */
#include "TempStore.h"
#include "platform/windows/WindowsAutostart.h"
#include "platform/windows/WindowsDesktopTheme.h"
#include "platform/windows/WindowsEventLog.h"
#include "platform/windows/WindowsGlobalHotkeys.h"
#include "platform/windows/WindowsIdleTime.h"
#include "platform/windows/WindowsTaskbar.h"
#include "state/AppState.h"
#include "state/SettingsStore.h"

#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>
#include <windows.h>

namespace {

// Scratch root handed to back ends that accept a key path, so these tests never write the real Run
// or Personalize keys.
const QString kTestRoot = QStringLiteral("HKEY_CURRENT_USER\\Software\\Brookvane\\GlarewellBackendTest");

// A registry value's type and data as the system stores them, read without Qt.
bool readDword(HKEY root, const wchar_t *key, const wchar_t *name, DWORD &value)
{
    // RegGetValueW takes the buffer size in and returns it out; a stored value larger than four
    // bytes fails with ERROR_MORE_DATA and so reads as false.
    DWORD size = sizeof value;
    DWORD type = 0;
    // Any stored type is read, then anything but REG_DWORD counts as absent, so a string "1" would
    // not pass a DWORD check.
    return RegGetValueW(root, key, name, RRF_RT_ANY, &type, &value, &size) == ERROR_SUCCESS && type == REG_DWORD;
}

} // namespace

// The Win32 services, run under Wine or Windows: registry values, shortcuts, idle time and the taskbar helper.
class TestWindowsBackend : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls cleanup after every test function; removing the empty key name deletes the
    // whole scratch subtree, so each test starts with no values.
    void cleanup() { QSettings(kTestRoot, QSettings::NativeFormat).remove(QString()); }

    void idleAcrossTheWrap_data()
    {
        QTest::addColumn<quint32>("now");
        QTest::addColumn<quint32>("lastInput");
        QTest::addColumn<qint64>("idle");
        QTest::newRow("plain") << quint32(10000) << quint32(4000) << qint64(6000);
        QTest::newRow("just now") << quint32(777) << quint32(777) << qint64(0);
        // The tick count is 32-bit milliseconds and wraps: 0xFFFFFC18 is 1000 ms before the wrap,
        // so 1000 + 1500 = 2500 ms idle.
        QTest::newRow("tick count wrapped") << quint32(1500) << quint32(0xFFFFFC18) << qint64(2500);
        // 0 minus 0xFFFFFFFF, taken modulo 2^32, is 1.
        QTest::newRow("at the wrap") << quint32(0) << quint32(0xFFFFFFFF) << qint64(1);
    }

    void idleAcrossTheWrap()
    {
        QFETCH(quint32, now);
        QFETCH(quint32, lastInput);
        QFETCH(qint64, idle);
        QCOMPARE(WindowsIdleTime::elapsedTicks(now, lastInput), idle);
    }

    void idleTimeIsKnown()
    {
        const auto idle = WindowsIdleTime().idleMilliseconds();
        // A reading must exist; only its sign is checked because the real idle time varies.
        QVERIFY(idle.has_value());
        QVERIFY(*idle >= 0);
    }

    void autostartRunValue()
    {
        WindowsAutostart autostart(kTestRoot + QStringLiteral("\\Run"));
        QVERIFY(!autostart.isEnabled());
        QVERIFY(autostart.setEnabled(true, QStringLiteral("C:/Program Files/Glarewell/glarewell.exe"),
                                     {QStringLiteral("--background")}));
        QVERIFY(autostart.isEnabled());
        QSettings run(kTestRoot + QStringLiteral("\\Run"), QSettings::NativeFormat);
        // Forward slashes become backslashes and the path is quoted, followed by the arguments.
        QCOMPARE(run.value(QStringLiteral("GlarewellWindows")).toString(),
                 QStringLiteral("\"C:\\Program Files\\Glarewell\\glarewell.exe\" --background"));
        QVERIFY(autostart.setEnabled(false, QString(), {}));
        QVERIFY(!autostart.isEnabled());
        // This QSettings object read the key before another object removed the value; sync reloads
        // it so that contains sees the removal.
        run.sync();
        QVERIFY(!run.contains(QStringLiteral("GlarewellWindows")));
    }

    void themeValues_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("light");
        QTest::newRow("dark") << true << 0;
        QTest::newRow("light") << false << 1;
    }

    void themeValues()
    {
        QFETCH(bool, dark);
        QFETCH(int, light);
        WindowsDesktopTheme theme(kTestRoot + QStringLiteral("\\Personalize"));
        QVERIFY(theme.applyDarkTheme(dark));
        for (const wchar_t *name : {L"AppsUseLightTheme", L"SystemUsesLightTheme"}) {
            // Preset to a value neither expected reading can be, so the comparison passes only
            // after a real read.
            DWORD value = 99;
            QVERIFY(
                readDword(HKEY_CURRENT_USER, L"Software\\Brookvane\\GlarewellBackendTest\\Personalize", name, value));
            QCOMPARE(int(value), light);
        }
    }

    void shortcutTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<uint>("modifiers");
        QTest::addColumn<uint>("key");
        QTest::newRow("letter") << "Ctrl+Alt+B" << true << uint(MOD_CONTROL | MOD_ALT) << uint('B');
        QTest::newRow("digit") << "Shift+1" << true << uint(MOD_SHIFT) << uint('1');
        QTest::newRow("function key") << "F8" << true << uint(0) << uint(VK_F8);
        QTest::newRow("F24") << "Win+F24" << true << uint(MOD_WIN) << uint(VK_F24);
        QTest::newRow("space") << "Ctrl+Space" << true << uint(MOD_CONTROL) << uint(VK_SPACE);
        QTest::newRow("modifiers only") << "Ctrl+Alt" << false << uint(0) << uint(0);
        QTest::newRow("empty") << "" << false << uint(0) << uint(0);
    }

    void shortcutTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(uint, modifiers);
        QFETCH(uint, key);
        unsigned gotModifiers = 0;
        unsigned gotKey = 0;
        QCOMPARE(WindowsGlobalHotkeys::toNative(text, gotModifiers, gotKey), valid);
        // For rejected text the outputs are not compared.
        if (valid) {
            QCOMPARE(gotModifiers, modifiers);
            QCOMPARE(gotKey, key);
        }
    }

    // The system's hotkey message reaches the action's id; ids not registered, and other messages, are left alone.
    void hotkeyMessageReachesItsAction()
    {
        WindowsGlobalHotkeys hotkeys;
        QSignalSpy activated(&hotkeys, &GlobalHotkeys::activated);
        QVERIFY(hotkeys.registerHotkey(5, QStringLiteral("Ctrl+Alt+Shift+F11")));
        // With no window handle the message goes to this thread's queue with the id in wParam; id
        // 7 was never registered and must not fire.
        QVERIFY(PostThreadMessageW(GetCurrentThreadId(), WM_HOTKEY, 7, 0));
        QVERIFY(PostThreadMessageW(GetCurrentThreadId(), WM_HOTKEY, 5, 0));
        // QTRY_COMPARE spins the event loop, and that is what delivers the posted messages.
        QTRY_COMPARE(activated.size(), 1);
        QCOMPARE(activated.first().first().toInt(), 5);
        hotkeys.unregisterHotkey(5);
        QVERIFY(PostThreadMessageW(GetCurrentThreadId(), WM_HOTKEY, 5, 0));
        // Gives the loop time to deliver the message; a count still at 1 shows that unregistered
        // ids are dropped.
        QTest::qWait(100);
        QCOMPARE(activated.size(), 1);
    }

    // A combination another program holds is refused; once it lets go, it can be had.
    void combinationHeldElsewhereIsRefused()
    {
        // Takes the combination first with the direct system call, so the backend's registration
        // of the same keys must fail.
        QVERIFY(RegisterHotKey(nullptr, 0x3000, MOD_CONTROL | MOD_ALT | MOD_SHIFT, VK_F12));
        WindowsGlobalHotkeys hotkeys;
        QVERIFY(!hotkeys.registerHotkey(1, QStringLiteral("Ctrl+Alt+Shift+F12")));
        QVERIFY(UnregisterHotKey(nullptr, 0x3000));
        // The same backend object succeeds on retry, so an earlier refusal leaves nothing behind
        // that blocks it.
        QVERIFY(hotkeys.registerHotkey(1, QStringLiteral("Ctrl+Alt+Shift+F12")));
    }

    // The elevated helper's two modes and their exit code; the machine-wide value is set, then removed.
    void transparencyHelper()
    {
        WindowsTaskbar taskbar;
        const wchar_t *key = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";
        // The value lives under HKEY_LOCAL_MACHINE; 0 is the success exit code in both modes.
        QCOMPARE(taskbar.runTransparencyHelper(true), 0);
        DWORD value = 0;
        QVERIFY(readDword(HKEY_LOCAL_MACHINE, key, L"UseOLEDTaskbarTransparency", value));
        QCOMPARE(int(value), 1);
        QCOMPARE(taskbar.runTransparencyHelper(false), 0);
        // The false mode deletes the value rather than writing 0, so reading it now fails.
        QVERIFY(!readDword(HKEY_LOCAL_MACHINE, key, L"UseOLEDTaskbarTransparency", value));
    }

    // The program's own store is the registry key; it has no file, no lock file and no folder named after the key.
    void settingsLiveInTheRegistry()
    {
        QSettings native(SettingsStore::organisation(), SettingsStore::application());
        // The default-format store for the program's organisation and application names must not
        // be file-backed.
        QVERIFY(!SettingsStore::isFileStore(native));
        {
            // This is the program's real key, so the earlier value is saved here and later put
            // back, or removed if there was none.
            const QString before = native.value(QStringLiteral("filterIntensity")).toString();
            AppState state(native, nullptr);
            state.setFilterIntensity(37);
            // Flushes the AppState write so that a separate QSettings on the explicit registry
            // path can see it.
            native.sync();
            QSettings key(QStringLiteral("HKEY_CURRENT_USER\\Software\\Brookvane\\GlarewellWindows"),
                          QSettings::NativeFormat);
            QCOMPARE(key.value(QStringLiteral("filterIntensity")).toInt(), 37);
            if (before.isEmpty()) {
                native.remove(QStringLiteral("filterIntensity"));
            } else {
                native.setValue(QStringLiteral("filterIntensity"), before);
            }
        }
        // A key path used as a file path would leave such a folder at the drive root or in the
        // working directory.
        QVERIFY(!QDir(QStringLiteral("C:/HKEY_CURRENT_USER")).exists());
        QVERIFY(!QDir(QDir::current().filePath(QStringLiteral("HKEY_CURRENT_USER"))).exists());
    }

    // A query answers events of the identifiers asked for, or nothing with the reason (Wine's event log API is a
    // stand-in that opens no query).
    void eventLogQuery()
    {
        WindowsEventLog log;
        const QList<TimedEvent> events =
            log.queryEventLog(QStringLiteral("System"), QStringLiteral("*[System[(EventID=6005 or EventID=6006)]]"));
        // Either the query fails with no events and a reason, or it succeeds; an empty successful
        // result also passes.
        if (!log.problem().isEmpty()) {
            QVERIFY(events.isEmpty());
            QVERIFY2(log.problem().startsWith(QLatin1String("Evt")), qPrintable(log.problem()));
        }
        for (const TimedEvent &event : events) {
            // Only events that match the filter's identifiers may come back, each with a positive
            // time.
            QVERIFY(event.eventId == 6005 || event.eventId == 6006);
            QVERIFY(event.time > 0);
        }
        QCOMPARE(log.description(), QStringLiteral("the Windows event log"));
    }

    // Tests keep their stores in files: the test store is an INI file in its own folder.
    void testStoresAreFiles()
    {
        TempStore store;
        const auto settings = TempStore::open();
        QVERIFY(SettingsStore::isFileStore(*settings));
        // The INI file lies inside the temporary folder, so nothing reaches the real store.
        QVERIFY(settings->fileName().startsWith(store.path()));
    }
};

// Creates the application object whose event loop the hotkey tests depend on.
QTEST_MAIN(TestWindowsBackend)
#include "tst_windowsbackend.moc"
