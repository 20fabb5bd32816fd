#include "PreferenceCatalog.h"
#include "TempStore.h"
#include "app/MainWindow.h"
#include "app/pages/ProtectPage.h"
#include "app/pages/protect/WindowsShortcutsTab.h"
#include "app/runtime/AppRuntime.h"
#include "app/runtime/AutoFilterControl.h"
#include "app/runtime/HotkeyActions.h"
#include "overlays/FocusOverlayController.h"
#include "overlays/FocusOverlayWindow.h"
#include "platform/fake/FakePlatform.h"
#include "state/AppState.h"
#include "state/Clock.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// A program of another process, full screen on a 1920x1080 monitor or in a window.
ForegroundWindow otherProgram(const QString &name, bool fullScreen)
{
    ForegroundWindow window;
    window.id = 0x400001;
    window.processId = 4242;
    window.processName = name;
    window.screen = QRect(0, 0, 1920, 1080);
    window.frame = fullScreen ? window.screen : QRect(100, 100, 800, 600);
    return window;
}

QVariantList pauseRuleFor(const QString &process)
{
    return {QVariantMap{{QStringLiteral("process"), process}, {QStringLiteral("mode"), QStringLiteral("pause")}}};
}

// Lets queued work run: several turns of the event loop, as a user's change would see.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
    QTest::qWait(20);
}

bool namesKey(const PrefKeys &keys, const QString &name)
{
    for (int i = 0; i < PrefKeys::kCount; ++i) {
        if (keys.contains(Pref::Key(i)) && name == QLatin1String(Pref::keyName(Pref::Key(i)))) {
            return true;
        }
    }
    return false;
}

} // namespace

// The runtime and the window over it, on the fake platform: a change reaches only the components that follow
// its key, each once, and no reaction causes another change.
class TestAppRuntime : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_clock.setNow(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
        m_store = std::make_unique<TempStore>();
        m_platform = std::make_unique<FakePlatform>();
    }
    void cleanup()
    {
        m_platform.reset();
        m_store.reset();
    }

    // Every preference of the table, changed once with every page built: at most one apply of each component,
    // at most one page refresh, and the change itself is the only one.
    void oneChangeAppliesOnce_data()
    {
        QTest::addColumn<QString>("key");
        for (const PreferenceEntry &entry : preferenceCatalog()) {
            if (entry.set) {
                QTest::newRow(qPrintable(entry.key)) << entry.key;
            }
        }
    }
    void oneChangeAppliesOnce()
    {
        QFETCH(QString, key);
        MainWindow window(m_platform->services(), &m_clock);
        for (int page = 0; page < window.pageStack()->count(); ++page) {
            window.switchPage(page);
        }
        settle();
        QSignalSpy changes(&window.state(), &AppState::changed);
        const AppRuntime::Counts before = window.runtime().counts();
        const int pagesBefore = window.pageRefreshCount();

        const PreferenceEntry entry = preferenceEntry(key);
        entry.set(window.state(), entry.sampleValue);
        settle();

        const AppRuntime::Counts &after = window.runtime().counts();
        QCOMPARE(changes.count(), 1);
        QVERIFY(namesKey(changes.at(0).at(0).value<PrefKeys>(), key));
        QVERIFY2(after.filter - before.filter <= 1, "filter applied more than once");
        QVERIFY2(after.reminders - before.reminders <= 1, "reminder timers applied more than once");
        QVERIFY2(after.foreground - before.foreground <= 1, "foreground checked more than once");
        QVERIFY2(after.dayNight - before.dayNight <= 1, "day/night checked more than once");
        QVERIFY2(after.hotkeys - before.hotkeys <= 1, "shortcuts registered more than once");
        QVERIFY2(after.autostart - before.autostart <= 1, "autostart written more than once");
        QVERIFY2(after.focus - before.focus <= 1, "focus overlay applied more than once");
        QVERIFY2(after.miniWindow - before.miniWindow <= 1, "mini window applied more than once");
        QVERIFY2(after.autoDark - before.autoDark <= 1, "theme schedule checked more than once");
        QVERIFY2(after.magicToolbar - before.magicToolbar <= 1, "magic toolbar applied more than once");
        QCOMPARE(window.pageRefreshCount() - pagesBefore, 1);
    }

    // A component applies only for the keys it follows.
    void unrelatedKeysReachNoComponent()
    {
        MainWindow window(m_platform->services(), &m_clock);
        settle();
        const AppRuntime::Counts before = window.runtime().counts();
        window.state().setFocusHeightPixels(420);
        window.state().setRelaxMusicPath(QStringLiteral("/tmp/calm.ogg"));
        settle();
        const AppRuntime::Counts &after = window.runtime().counts();
        QCOMPARE(after.filter, before.filter);
        QCOMPARE(after.reminders, before.reminders);
        QCOMPARE(after.foreground, before.foreground);
        QCOMPARE(after.hotkeys, before.hotkeys);
        QCOMPARE(after.autostart, before.autostart);
    }

    // Each reason for the pause, and the two switches that asked for a pause nothing needs: the pause starts
    // once, the filter and the timers apply once, and nothing keeps the event loop busy afterwards.
    void pauseReasonsSettle_data()
    {
        QTest::addColumn<bool>("protection");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<bool>("expectPaused");
        QTest::newRow("full-screen rule, protection on") << true << "fullScreenAutoPauseEnabled" << true << true;
        QTest::newRow("full-screen rule, protection off") << false << "fullScreenAutoPauseEnabled" << true << false;
        QTest::newRow("auto-pause, protection on") << true << "autoPauseEnabled" << true << true;
        QTest::newRow("auto-pause, protection off") << false << "autoPauseEnabled" << true << false;
        QTest::newRow("pause rule, protection on") << true << "appRulesEnabled" << false << true;
        QTest::newRow("pause rule, protection off") << false << "appRulesEnabled" << false << false;
    }
    void pauseReasonsSettle()
    {
        QFETCH(bool, protection);
        QFETCH(QString, setting);
        QFETCH(bool, fullScreen);
        QFETCH(bool, expectPaused);
        m_platform->foreground->window = otherProgram(QStringLiteral("vlc"), fullScreen);
        MainWindow window(m_platform->services(), &m_clock);
        window.switchPage(0);
        AppState &state = window.state();
        state.setProtectionEnabled(protection);
        state.setAppRules(pauseRuleFor(QStringLiteral("vlc")));
        settle();
        QSignalSpy pauses(&window.runtime().autoPause(), &AutoPause::pausedChanged);
        QSignalSpy changes(&state, &AppState::changed);
        const AppRuntime::Counts before = window.runtime().counts();
        const int pagesBefore = window.pageRefreshCount();

        preferenceEntry(setting).set(state, true);
        QTest::qWait(300);

        QCOMPARE(window.runtime().autoPause().isPaused(), expectPaused);
        QCOMPARE(pauses.count(), expectPaused ? 1 : 0);
        QCOMPARE(changes.count(), 1);
        const AppRuntime::Counts &after = window.runtime().counts();
        QVERIFY(after.filter - before.filter <= 1);
        QVERIFY(after.reminders - before.reminders <= 1);
        QCOMPARE(window.pageRefreshCount() - pagesBefore, 1);
        // Nothing is left queued: another wait brings no further work.
        const int pagesSettled = window.pageRefreshCount();
        const int foregroundSettled = window.runtime().counts().foreground;
        QTest::qWait(100);
        QCOMPARE(window.pageRefreshCount(), pagesSettled);
        QCOMPARE(window.runtime().counts().foreground, foregroundSettled);
    }

    // Without protection and without the helpers that follow the window in front, the checks do not run at all.
    void foregroundChecksRunOnlyWhenNeeded()
    {
        m_platform->foreground->window = otherProgram(QStringLiteral("vlc"), true);
        MainWindow window(m_platform->services(), &m_clock);
        AppState &state = window.state();
        state.setFullScreenAutoPauseEnabled(true);
        state.setAutoPauseEnabled(true);
        settle();
        QVERIFY(!window.runtime().foregroundTimer()->isActive());
        const int queries = m_platform->foreground->queries;
        m_platform->foreground->bringToFront(otherProgram(QStringLiteral("mpv"), true));
        settle();
        QCOMPARE(m_platform->foreground->queries, queries);
        QVERIFY(!window.runtime().autoPause().isPaused());

        state.setProtectionEnabled(true);
        QVERIFY(window.runtime().foregroundTimer()->isActive());
        QVERIFY(window.runtime().autoPause().isPaused());
        state.setProtectionEnabled(false);
        QVERIFY(!window.runtime().foregroundTimer()->isActive());
        QVERIFY(!window.runtime().autoPause().isPaused());
    }

    // Editing the rules re-checks the program in front at once: a pause whose rule is gone or changed ends.
    void editedRulesApplyAtOnce_data()
    {
        QTest::addColumn<QString>("newMode");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("rule deleted") << QString() << false << QColor(255, 87, 34);
        QTest::newRow("pause becomes Movie") << "Movie" << false << QColor(255, 193, 7);
        QTest::newRow("pause stays pause") << "pause" << true << QColor(255, 87, 34);
    }
    void editedRulesApplyAtOnce()
    {
        QFETCH(QString, newMode);
        QFETCH(bool, paused);
        QFETCH(QColor, colour);
        m_platform->foreground->window = otherProgram(QStringLiteral("vlc"), false);
        MainWindow window(m_platform->services(), &m_clock);
        AppState &state = window.state();
        state.setProtectionEnabled(true);
        state.setAppRulesEnabled(true);
        state.addAppRule(QStringLiteral("vlc.exe"), QStringLiteral("pause"));
        QVERIFY(window.runtime().autoPause().isPaused());

        state.removeAppRule(0);
        if (!newMode.isEmpty()) {
            state.addAppRule(QStringLiteral("vlc"), newMode);
        }
        QCOMPARE(window.runtime().autoPause().isPaused(), paused);
        QCOMPARE(state.selectedFilterColor(), colour);
    }

    // The grey preset sets three values as one change: each component applies once.
    void presetIsOneChange()
    {
        MainWindow window(m_platform->services(), &m_clock);
        window.state().setProtectionEnabled(true);
        settle();
        QSignalSpy changes(&window.state(), &AppState::changed);
        const int filterBefore = window.runtime().counts().filter;
        const int pagesBefore = window.pageRefreshCount();
        window.runtime().perform(AppAction{AppAction::Kind::MagicGrayMode});
        settle();
        QCOMPARE(changes.count(), 1);
        QCOMPARE(window.runtime().counts().filter, filterBefore + 1);
        QCOMPARE(window.pageRefreshCount(), pagesBefore + 1);
        QCOMPARE(window.state().filterIntensity(), 40);
        QCOMPARE(window.state().dimmingStrength(), 30);
    }

    // Closing the window to the tray keeps the shortcuts; quitting releases them.
    void shortcutsStayWhileHidden()
    {
        MainWindow window(m_platform->services(), &m_clock);
        window.state().setHotkeyToggleProtection(QStringLiteral("Ctrl+Alt+P"));
        QCOMPARE(m_platform->hotkeys->registered.value(5), QStringLiteral("Ctrl+Alt+P"));
        window.show();
        window.close();
        QCOMPARE(m_platform->hotkeys->registered.value(5), QStringLiteral("Ctrl+Alt+P"));
        QVERIFY(m_platform->hotkeys->press(QStringLiteral("Ctrl+Alt+P")));
        QVERIFY(window.state().protectionEnabled());
        window.quitFromTray();
        QVERIFY(m_platform->hotkeys->registered.isEmpty());
    }

    // A combination another program holds: the Hotkeys card says which, and its "Try again" takes it once the
    // other program has let go.
    void refusedShortcutIsShownAndRetried()
    {
        m_platform->hotkeys->refused = QStringList{QStringLiteral("F8")};
        MainWindow window(m_platform->services(), &m_clock);
        window.state().setHotkeyToggleProtection(QStringLiteral("F8"));
        WindowsShortcutsTab *tab = window.protectPage()->windowsShortcutsTab();
        QVERIFY(!tab->refusedLine()->isHidden());
        QCOMPARE(tab->refusedLine()->text(), QStringLiteral("Taken by another program: Toggle protection."));
        QVERIFY(!tab->retryButton()->isHidden());

        m_platform->hotkeys->refused.clear();
        tab->retryButton()->click();
        QCOMPARE(m_platform->hotkeys->registered.value(5), QStringLiteral("F8"));
        QVERIFY(tab->refusedLine()->isHidden());
        QVERIFY(tab->retryButton()->isHidden());
    }

    // The Add prompt's example names a program as this system names it.
    void addPromptFitsThePlatform()
    {
        m_platform->identity->example = QStringLiteral("firefox");
        MainWindow window(m_platform->services(), &m_clock);
        WindowsShortcutsTab *tab = window.protectPage()->windowsShortcutsTab();
        QStringList prompts;
        tab->setTextPrompt([&prompts](const QString &, const QString &prompt) -> std::optional<QString> {
            prompts.append(prompt);
            return std::nullopt;
        });
        tab->addRule();
        QCOMPARE(prompts, QStringList{QStringLiteral("Program executable name (e.g. firefox):")});
    }

    // The focus settings drive the reading band: the shortcuts switch it on, change its mode and switch it off.
    void focusShortcutsDriveTheBand()
    {
        MainWindow window(m_platform->services(), &m_clock);
        AppState &state = window.state();
        state.setFocusHeightPixels(240);
        QCOMPARE(window.runtime().focusOverlay()->overlay(), nullptr); // nothing built while focus is off
        window.runtime().perform(AppAction{AppAction::Kind::FocusRead});
        FocusOverlayWindow *overlay = window.runtime().focusOverlay()->overlay();
        QVERIFY(overlay);
        QVERIFY(overlay->isTracking());
        QVERIFY(overlay->isVisible());
        QVERIFY(!overlay->blurMode());
        QCOMPARE(overlay->bandHeight(), 240);
        window.runtime().perform(AppAction{AppAction::Kind::FocusBlur});
        QVERIFY(overlay->blurMode());
        QVERIFY(overlay->highlightForeground());
        state.setFocusTransparencyPercent(80);
        QCOMPARE(overlay->dimOpacity(), 0.8);
        window.runtime().perform(AppAction{AppAction::Kind::FocusBlur});
        QVERIFY(!state.focusEnabled());
        QVERIFY(!overlay->isTracking());
        QVERIFY(!overlay->isVisible());
    }

private:
    ManualClock m_clock;
    std::unique_ptr<TempStore> m_store;
    std::unique_ptr<FakePlatform> m_platform;
};

QTEST_MAIN(TestAppRuntime)
#include "tst_appruntime.moc"
