/*
 * Drives the tray icon and its menu against a real tray host, with a fake platform layer and a
 * manual clock set to 10:00 that never advances, so tooltip times come out exact. init builds a
 * fresh store, platform and main window before each test, and cleanup destroys them in reverse
 * order. Tests trigger menu actions directly, then read back the app state, the fake autostart and
 * hotkey records, and the icon's tooltip. The tooltip updates asynchronously, which is why it is
 * compared with QTRY.
 */
#include "TempStore.h"
#include "app/MainWindow.h"
#include "app/TrayIcon.h"
#include "app/runtime/AppRuntime.h"
#include "platform/fake/FakePlatform.h"
#include "state/AppState.h"
#include "state/Clock.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QtTest>

// The tray icon and its menu, closing to the tray and quitting, with a real tray host.
class TestTray : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("needs the X session");
        }
        // The tray host may register after the session starts, so it gets 5 s; otherwise every
        // test is skipped as failed.
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 5000);
    }
    void init()
    {
        // The store is created first, so the window built next reads and writes only the temporary
        // settings.
        m_store = std::make_unique<TempStore>();
        m_platform = std::make_unique<FakePlatform>();
        m_window = std::make_unique<MainWindow>(m_platform->services(), &m_clock);
        // Every test reaches the menu through this tray icon, so a missing one stops the test
        // here.
        QVERIFY(m_window->trayIcon());
    }
    void cleanup()
    {
        // The window goes first because it was built from the platform's services.
        m_window.reset();
        m_platform.reset();
        m_store.reset();
    }

    void menuEntries()
    {
        QMenu *menu = m_window->trayIcon()->icon()->contextMenu();
        QVERIFY(menu);
        QStringList texts;
        for (QAction *action : menu->actions()) {
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        // Separators appear as "-", so both the order and the grouping of the entries are fixed
        // here.
        QCOMPARE(texts, (QStringList{
                            QStringLiteral("Open Glarewell"), QStringLiteral("Enable Protection"), QStringLiteral("-"),
                            QStringLiteral("Pause for 30 minutes"), QStringLiteral("Pause for 1 hour"),
                            QStringLiteral("Pause until tomorrow"), QStringLiteral("Resume"), QStringLiteral("-"),
                            QStringLiteral("Start with Windows"), QStringLiteral("-"), QStringLiteral("Quit")}));
        // Protection is off by default: nothing comes, and the tooltip says why.
        QCOMPARE(m_window->trayIcon()->icon()->toolTip(), QStringLiteral("Glarewell\nProtection is off"));
        // Nothing is paused yet, so there is nothing to resume.
        QVERIFY(!m_window->trayIcon()->resumeAction()->isEnabled());
        QVERIFY(m_window->trayIcon()->isVisible());
        // Closing the last window must not end the program while it lives in the tray.
        QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
    }

    void protectionEntryFollowsState()
    {
        QAction *protection = m_window->trayIcon()->protectionAction();
        QVERIFY(!protection->isChecked());
        // Checked both ways: triggering the entry changes the state, and a state change made
        // elsewhere updates the check mark and the text.
        protection->trigger();
        QVERIFY(m_window->state().protectionEnabled());
        QVERIFY(protection->isChecked());
        QCOMPARE(protection->text(), QStringLiteral("Disable Protection"));
        m_window->state().setProtectionEnabled(false);
        QVERIFY(!protection->isChecked());
        QCOMPARE(protection->text(), QStringLiteral("Enable Protection"));
    }

    // Each pause from the menu: the tooltip names its end, "Resume" ends it, and the tooltip names the next break.
    void pauseEntries_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("end");
        // With the clock at 10:00, a 30-minute pause ends at 10:30 and a one-hour pause at 11:00;
        // the index picks the entry in pauseActions order.
        QTest::newRow("30 minutes") << 0 << "10:30";
        QTest::newRow("1 hour") << 1 << "11:00";
        QTest::newRow("until tomorrow") << 2 << "06:00";
    }
    void pauseEntries()
    {
        QFETCH(int, entry);
        QFETCH(QString, end);
        TrayIcon *tray = m_window->trayIcon();
        m_window->state().setProtectionEnabled(true);
        m_window->state().setBreakReminderEnabled(true);
        // Both switches are needed for a break to be counted down; with the clock standing still
        // it stays 20 minutes away.
        QTRY_COMPARE(tray->icon()->toolTip(), QStringLiteral("Glarewell\nNext break in 20 min"));

        tray->pauseActions().at(entry)->trigger();
        QVERIFY(m_window->runtime().autoPause().isUserPaused());
        QTRY_COMPARE(tray->icon()->toolTip(), QStringLiteral("Glarewell\nPaused until %1").arg(end));
        QVERIFY(tray->resumeAction()->isEnabled());

        tray->resumeAction()->trigger();
        // Resume clears every kind of pause, not only the user's own.
        QVERIFY(!m_window->runtime().autoPause().isPaused());
        QVERIFY(!tray->resumeAction()->isEnabled());
        QTRY_COMPARE(tray->icon()->toolTip(), QStringLiteral("Glarewell\nNext break in 20 min"));
    }

    // Where the session is a login, the entry says so.
    void startEntryFollowsTheDesktop()
    {
        // The entry's wording is read when the window is built, so the window is destroyed before
        // the fake identity changes and built again afterwards.
        m_window.reset();
        m_platform->identity->words = DesktopWording::loginSession();
        m_window = std::make_unique<MainWindow>(m_platform->services(), &m_clock);
        QCOMPARE(m_window->trayIcon()->startWithWindowsAction()->text(), QStringLiteral("Start at login"));
    }

    void startWithWindowsEntry()
    {
        QAction *start = m_window->trayIcon()->startWithWindowsAction();
        // A fresh store is expected to have autostart on.
        QVERIFY(start->isChecked());
        start->trigger();
        QVERIFY(!m_window->state().startWithWindows());
        // Triggering the entry also writes through to the fake autostart.
        QVERIFY(!m_platform->autostart->enabled);
        m_window->state().setStartWithWindows(true);
        QVERIFY(start->isChecked());
    }

    void openEntryShowsWindow()
    {
        // A newly built window stays hidden until it is opened.
        QVERIFY(!m_window->isVisible());
        // The first menu entry is the open entry.
        m_window->trayIcon()->icon()->contextMenu()->actions().at(0)->trigger();
        QVERIFY(m_window->isVisible());
        // Activating the icon with the context button must not hide the window again.
        emit m_window->trayIcon()->icon()->activated(QSystemTrayIcon::Context);
        QVERIFY(m_window->isVisible());
    }

    // Closing hides to the tray with one hint per process; the shortcuts stay registered meanwhile.
    void closingHidesAndHintsOnce()
    {
        QSignalSpy hints(m_window->trayIcon(), &TrayIcon::messageShown);
        // Baseline taken before the window is shown, so any unregistering caused by showing or
        // closing it would be caught.
        const int released = m_platform->hotkeys->unregisterAllCalls;
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->close();
        QVERIFY(!m_window->isVisible());
        QCOMPARE(hints.count(), 1);
        QCOMPARE(
            hints.at(0).at(1).toString(),
            QStringLiteral("Still running in the background. Protection stays active until you quit from the tray."));

        m_window->showWindowFromTray();
        QVERIFY(m_window->isVisible());
        m_window->close();
        QVERIFY(!m_window->isVisible());
        // The second close hides the window again but shows no new hint.
        QCOMPARE(hints.count(), 1);
        QCOMPARE(m_platform->hotkeys->unregisterAllCalls, released);
        // Hiding to the tray keeps every shortcut registered.
        QVERIFY(m_platform->hotkeys->unregistered.isEmpty());
    }

    void quitClosesWithoutHint()
    {
        QSignalSpy hints(m_window->trayIcon(), &TrayIcon::messageShown);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        const int released = m_platform->hotkeys->unregisterAllCalls;
        const QList<QAction *> actions = m_window->trayIcon()->icon()->contextMenu()->actions();
        // The last entry is Quit.
        actions.last()->trigger();
        QVERIFY(!m_window->isVisible());
        QCOMPARE(hints.count(), 0);
        // Quitting, unlike closing, releases the shortcuts.
        QVERIFY(m_platform->hotkeys->unregisterAllCalls > released);
    }

private:
    // Lives as long as the test object, so the address handed to each new window in init stays
    // valid.
    ManualClock m_clock{QDateTime(QDate(2026, 3, 14), QTime(10, 0))};
    std::unique_ptr<TempStore> m_store;
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(TestTray)
#include "tst_tray.moc"
