/*
 * Checks WindowsKeyboardBlocker in two ways: its static swallows() decision for a key with the Alt
 * and Ctrl state, over a table of cases, and its real low-level keyboard hook after grab(). For
 * the hook test a witness hook is installed first, so the blocker's hook, installed later, is
 * asked before it, and the keys the witness records in g_seen are the ones the blocker passed on.
 * Keys are synthesised with SendInput, and after release() the same Windows key must reach the
 * witness again.
 */
#include "platform/windows/WindowsKeyboardBlocker.h"

#include <QtTest>
#include <windows.h>

namespace {

// A hook installed before the blocker's sees what the blocker lets through (the newest hook is asked first).
QList<DWORD> g_seen;

// Records only key-down virtual-key codes and always passes the event on, so the witness neither
// changes nor swallows input.
LRESULT CALLBACK witness(int code, WPARAM message, LPARAM data)
{
    if (code == HC_ACTION && message == WM_KEYDOWN) {
        g_seen.append(reinterpret_cast<const KBDLLHOOKSTRUCT *>(data)->vkCode);
    }
    return CallNextHookEx(nullptr, code, message, data);
}

void press(WORD key)
{
    // Zero-initialised so only the key and, on the second entry, the key-up flag are set; down
    // followed by up leaves no key held.
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

} // namespace

// During a blocking break the Windows keys and the task-switching combinations reach no other program.
class TestWindowsKeyboardBlocker : public QObject {
    Q_OBJECT

private slots:
    void swallowedKeys_data()
    {
        QTest::addColumn<uint>("key");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<bool>("swallowed");
        QTest::newRow("left Windows key") << uint(VK_LWIN) << false << false << true;
        QTest::newRow("right Windows key") << uint(VK_RWIN) << false << false << true;
        QTest::newRow("Alt+Tab") << uint(VK_TAB) << true << false << true;
        QTest::newRow("Ctrl+Tab") << uint(VK_TAB) << false << true << true;
        QTest::newRow("Tab alone") << uint(VK_TAB) << false << false << false;
        QTest::newRow("Alt+Esc") << uint(VK_ESCAPE) << true << false << true;
        QTest::newRow("Ctrl+Esc") << uint(VK_ESCAPE) << false << true << true;
        QTest::newRow("Esc alone reaches the break") << uint(VK_ESCAPE) << false << false << false;
        QTest::newRow("Alt+F4") << uint(VK_F4) << true << false << true;
        QTest::newRow("Ctrl+F4") << uint(VK_F4) << false << true << false;
        QTest::newRow("a letter") << uint('A') << true << true << false;
    }

    void swallowedKeys()
    {
        QFETCH(uint, key);
        QFETCH(bool, alt);
        QFETCH(bool, ctrl);
        QFETCH(bool, swallowed);
        QCOMPARE(WindowsKeyboardBlocker::swallows(key, alt, ctrl), swallowed);
    }

    // Keys the system sends through its hooks: swallowed only while grabbed.
    void hookSwallowsWhileGrabbed()
    {
        HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, witness, GetModuleHandleW(nullptr), 0);
        QVERIFY(hook);
        g_seen.clear();
        WindowsKeyboardBlocker blocker;
        QVERIFY(blocker.grab(nullptr));
        QVERIFY(blocker.isGrabbed());
        press(VK_LWIN);
        press('A');
        // The Windows key is sent before 'A', so seeing 'A' shows both presses have been through
        // the hooks; the extra 200 ms leaves room for a late Windows key before checking that it
        // never arrived.
        QTRY_VERIFY_WITH_TIMEOUT(g_seen.contains('A'), 5000);
        QTest::qWait(200);
        QVERIFY(!g_seen.contains(VK_LWIN));

        blocker.release();
        QVERIFY(!blocker.isGrabbed());
        g_seen.clear();
        press(VK_LWIN);
        QTRY_VERIFY_WITH_TIMEOUT(g_seen.contains(VK_LWIN), 5000);
        UnhookWindowsHookEx(hook);
    }
};

QTEST_MAIN(TestWindowsKeyboardBlocker)
#include "tst_windowskeyboardblocker.moc"
