/*
 * Tests AutoFilterControl, which turns AppState's settings and the window a FakeForeground reports
 * into filter changes: the day/night schedule copies a period's intensity and dimming pair,
 * program rules pick a colour or a pause, and full-screen windows pause. The Fixture wires one
 * AppState, one AutoPause and one FakeForeground into the control; front() stores a window and
 * runs one foreground check, so each call stands for one poll. The static helpers isNightAt,
 * looksFullScreen and matchingRuleMode are checked on tables; the other tests drive the fixture
 * step by step and read AutoPause's paused flag and active rule key, and AppState's selected
 * colour.
 */
#include "TempStore.h"
#include "app/runtime/AutoFilterControl.h"
#include "platform/fake/FakePlatform.h"
#include "state/AppState.h"
#include "state/AutoPause.h"
#include "state/Clock.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Every program() window reports this monitor, and full-screen frames are compared against it.
const QRect kMonitor(0, 0, 1920, 1080);
// Colours the rows expect for the Reading, Movie and Sleep modes; kReading is also the fixture's
// starting colour, so a rule that changes nothing leaves it.
const QColor kReading(255, 87, 34);
const QColor kMovie(255, 193, 7);
const QColor kSleep(244, 67, 54);

// The default frame, 1200x800 at (100, 80), sits well inside the monitor, so a window is full
// screen only when a frame is passed.
ForegroundWindow program(const QString &name, const QRect &frame = QRect(100, 80, 1200, 800))
{
    ForegroundWindow window;
    // The hash with the low bit set is never zero, so the id always looks like a real window.
    window.id = static_cast<quintptr>(qHash(name)) | 1;
    // 4000 plus the name's length is never zero, so the pid passes the check that the "no pid" row
    // defeats by setting 0.
    window.processId = 4000 + static_cast<qint64>(name.size());
    window.processName = name;
    window.frame = frame;
    window.screen = kMonitor;
    return window;
}

// One controller over a fresh store, a pinned clock and a foreground window set by hand.
struct Fixture {
    TempStore store;
    ManualClock clock{QDateTime(QDate(2026, 3, 2), QTime(12, 0))};
    AppState state{nullptr, &clock};
    AutoPause pause;
    FakeForeground foreground;
    // Declared last so state, pause, foreground and clock all exist when the control is
    // constructed.
    AutoFilterControl control{state, pause, foreground, clock};

    Fixture()
    {
        // Protection is on by default because the auto-pause switch acts only with it;
        // autoPauseNeedsProtection turns it off to show that.
        state.setProtectionEnabled(true);
        state.setSelectedFilterColor(kReading);
    }
    // The program comes to the front and one foreground check runs.
    void front(const std::optional<ForegroundWindow> &window)
    {
        foreground.window = window;
        // One check per call: a test that calls front twice with the same program sees two polls
        // of an unchanged foreground.
        control.updateForegroundPauseState();
    }
    // Rules go through AppState as a user's edit would, so rule order is the order of these calls.
    void addRule(const QString &process, const QString &mode) { state.addAppRule(process, mode); }
};

} // namespace

// Changing the filter without the user: the day/night schedule, program rules and the full-screen pause.
class TestAutoFilterControl : public QObject {
    Q_OBJECT

private slots:
    void isNightAt_data()
    {
        QTest::addColumn<QTime>("day");
        QTest::addColumn<QTime>("night");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<bool>("isNight");
        const QTime seven(7, 0);
        const QTime nine(21, 0);
        // Day 07:00, night 21:00: night spans midnight, from 21:00 inclusive to 07:00 exclusive,
        // so 20:59:59 is day, 06:59:59.999 is night and 07:00 is day again.
        QTest::newRow("evening, before night start") << seven << nine << QTime(20, 59, 59) << false;
        QTest::newRow("night start") << seven << nine << QTime(21, 0) << true;
        QTest::newRow("after midnight") << seven << nine << QTime(0, 0) << true;
        QTest::newRow("just before day start") << seven << nine << QTime(6, 59, 59) << true;
        QTest::newRow("a millisecond before day start") << seven << nine << QTime(6, 59, 59, 999) << true;
        QTest::newRow("day start") << seven << nine << QTime(7, 0) << false;
        // Reversed: day starts 21:00 and night 07:00, so night is the daytime span 07:00 to 21:00
        // and 23:30 is day.
        QTest::newRow("reversed: before night start") << nine << seven << QTime(6, 59, 59) << false;
        QTest::newRow("reversed: night start") << nine << seven << QTime(7, 0) << true;
        QTest::newRow("reversed: afternoon") << nine << seven << QTime(15, 0) << true;
        QTest::newRow("reversed: day start") << nine << seven << QTime(21, 0) << false;
        QTest::newRow("reversed: late evening") << nine << seven << QTime(23, 30) << false;
        // Equal start times give no night at all, whatever the time.
        QTest::newRow("equal times: at the time") << seven << seven << QTime(7, 0) << false;
        QTest::newRow("equal times: before") << seven << seven << QTime(3, 0) << false;
        QTest::newRow("equal times: after") << seven << seven << QTime(22, 0) << false;
        // An invalid day start makes the time day even at 23:00.
        QTest::newRow("invalid time is day") << QTime() << nine << QTime(23, 0) << false;
    }
    void isNightAt()
    {
        QFETCH(QTime, day);
        QFETCH(QTime, night);
        QFETCH(QTime, now);
        QFETCH(bool, isNight);
        QCOMPARE(AutoFilterControl::isNightAt(now, day, night), isNight);
    }

    // Crossing a boundary copies that period's pair once, as one change; in between, a manual change holds.
    void dayNightSchedule()
    {
        Fixture f;
        f.clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(23, 0)));
        QSignalSpy changes(&f.state, &AppState::changed);
        f.control.updateDayNightState();
        // With the switch off nothing is copied: intensity keeps the 52 the state starts with and
        // no change is emitted.
        QCOMPARE(f.state.filterIntensity(), 52); // switched off: nothing happens
        QCOMPARE(changes.count(), 0);

        f.state.setAutoDayNightEnabled(true);
        changes.clear();
        // The period flag starts as day, so the first check at 23:00 crosses into night and copies
        // the night pair, 70 and 50, in one change that names all three keys.
        f.control.updateDayNightState();
        QVERIFY(f.state.isNightPeriod());
        QCOMPARE(f.state.filterIntensity(), 70);
        QCOMPARE(f.state.dimmingStrength(), 50);
        QCOMPARE(f.state.currentModeName(), QStringLiteral("Custom"));
        QCOMPARE(changes.count(), 1);
        const PrefKeys keys = changes.at(0).at(0).value<PrefKeys>();
        QVERIFY(keys.contains(Pref::Key::isNightPeriod));
        QVERIFY(keys.contains(Pref::Key::filterIntensity));
        QVERIFY(keys.contains(Pref::Key::dimmingStrength));

        // A manual change between boundaries: 07:59:59 is still night, so no crossing happens, 12
        // holds and nothing is emitted.
        f.state.setFilterIntensity(12);
        changes.clear();
        f.clock.setNow(QDateTime(QDate(2026, 3, 3), QTime(7, 59, 59)));
        f.control.updateDayNightState();
        QCOMPARE(f.state.filterIntensity(), 12);
        QCOMPARE(changes.count(), 0);

        // 08:00 is the day start these rows rely on; crossing it copies the day pair, 40 and 20,
        // as one change.
        f.clock.setNow(QDateTime(QDate(2026, 3, 3), QTime(8, 0)));
        f.control.updateDayNightState();
        QVERIFY(!f.state.isNightPeriod());
        QCOMPARE(f.state.filterIntensity(), 40);
        QCOMPARE(f.state.dimmingStrength(), 20);
        QCOMPARE(changes.count(), 1);
    }

    // The period flag starts as day, so a start during the day leaves the stored values alone.
    void startDuringTheDayKeepsStoredValues()
    {
        Fixture f;
        f.state.setAutoDayNightEnabled(true);
        f.state.setFilterIntensity(33);
        f.clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
        // 10:00 is day and the flag already says day, so there is no crossing and 33 is kept.
        f.control.updateDayNightState();
        QCOMPARE(f.state.filterIntensity(), 33);
        QVERIFY(!f.state.isNightPeriod());
    }

    void looksFullScreen_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<bool>("fullScreen");
        const QRect second(1920, 0, 1280, 1024);
        QTest::newRow("exactly the monitor") << kMonitor << kMonitor << "" << true;
        // The frame may pass each monitor edge by up to 2 px: 1922 wide still counts, 1923 does
        // not.
        QTest::newRow("2 px wider") << QRect(0, 0, 1922, 1080) << kMonitor << "" << true;
        QTest::newRow("3 px wider") << QRect(0, 0, 1923, 1080) << kMonitor << "" << false;
        // Starting 2 px up and left with 1922x1082 spans -2 to 1919 and -2 to 1079, within
        // tolerance on all sides.
        QTest::newRow("2 px left and wider") << QRect(-2, -2, 1922, 1082) << kMonitor << "" << true;
        QTest::newRow("3 px left of it") << QRect(-3, 0, 1920, 1080) << kMonitor << "" << false;
        QTest::newRow("3 px shorter") << QRect(0, 0, 1920, 1077) << kMonitor << "" << false;
        QTest::newRow("starts 3 px lower") << QRect(0, 3, 1920, 1080) << kMonitor << "" << false;
        // A maximised window below a 28 px panel is 28 px short, far past the tolerance.
        QTest::newRow("maximised below a panel") << QRect(0, 28, 1920, 1052) << kMonitor << "" << false;
        // The frame is compared with its own screen, so an offset second monitor works the same.
        QTest::newRow("second monitor") << second << second << "" << true;
        // Minimised, hidden, own-process and desktop windows, an empty screen rect, or no window
        // at all never count as full screen.
        QTest::newRow("minimised") << kMonitor << kMonitor << "minimized" << false;
        QTest::newRow("not visible") << kMonitor << kMonitor << "hidden" << false;
        QTest::newRow("own window") << kMonitor << kMonitor << "own" << false;
        QTest::newRow("desktop") << kMonitor << kMonitor << "desktop" << false;
        QTest::newRow("no monitor known") << kMonitor << QRect() << "" << false;
        QTest::newRow("no window") << kMonitor << kMonitor << "none" << false;
    }
    void looksFullScreen()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, screen);
        QFETCH(QString, variant);
        QFETCH(bool, fullScreen);
        ForegroundWindow window = program(QStringLiteral("player"), frame);
        window.screen = screen;
        // The variant column sets one flag each; "none" replaces the window by std::nullopt.
        window.minimized = variant == QLatin1String("minimized");
        window.visible = variant != QLatin1String("hidden");
        window.ownProcess = variant == QLatin1String("own");
        window.desktopOrShell = variant == QLatin1String("desktop");
        const std::optional<ForegroundWindow> front =
            variant == QLatin1String("none") ? std::nullopt : std::optional<ForegroundWindow>(window);
        QCOMPARE(AutoFilterControl::looksFullScreen(front), fullScreen);
    }

    void matchingRuleMode_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("mode");
        QTest::newRow("exact name") << "notepad.exe"
                                    << "Reading";
        QTest::newRow("substring") << "chromedriver.exe"
                                   << "pause";
        QTest::newRow("first rule wins") << "chrome"
                                         << "pause";
        QTest::newRow("rule text stored in capitals") << "vlc"
                                                      << "Movie";
        QTest::newRow("no rule") << "gimp"
                                 << "";
        QTest::newRow("Windows rule, Linux name") << "zoom"
                                                  << "Work";
        QTest::newRow("Windows rule, Windows name") << "zoom.exe"
                                                    << "Work";
        QTest::newRow("Windows rule, other Windows name") << "zoomit.exe"
                                                          << "";
        QTest::newRow("Windows rule, longer Linux name") << "zoom-client"
                                                         << "Work";
        QTest::newRow("Windows rule, shorter Linux name") << "zoo"
                                                          << "";
    }
    void matchingRuleMode()
    {
        QFETCH(QString, executable);
        QFETCH(QString, mode);
        auto rule = [](const QString &process, const QString &ruleMode) {
            return QVariantMap{{QStringLiteral("process"), process}, {QStringLiteral("mode"), ruleMode}};
        };
        // Rows pin the matching: the rule text is found inside the name ignoring case, the first
        // matching rule wins, an empty rule matches nothing, and the rule zoom.exe matches names
        // ending .exe only where the whole text appears (zoom.exe, not zoomit.exe) and other names
        // where zoom appears (zoom, zoom-client, not zoo).
        const QVariantList rules{rule(QString(), QStringLiteral("Sleep")),
                                 rule(QStringLiteral("note"), QStringLiteral("Reading")),
                                 rule(QStringLiteral("chrome"), QStringLiteral("pause")),
                                 rule(QStringLiteral("chrome"), QStringLiteral("Work")),
                                 rule(QStringLiteral("VLC"), QStringLiteral("Movie")),
                                 rule(QStringLiteral("zoom.exe"), QStringLiteral("Work"))};
        QCOMPARE(AutoFilterControl::matchingRuleMode(rules, executable), mode);
    }

    // What a rule's mode does when its program comes to the front.
    void ruleModes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<QColor>("colour");
        // Only the lowercase mode "pause" pauses; "Pause" is taken as a colour mode name and,
        // naming none, leaves kReading, as an unknown mode does.
        QTest::newRow("pause") << "pause" << true << kReading;
        QTest::newRow("Pause is a colour mode name") << "Pause" << false << kReading;
        // Mode names match ignoring case, so "movie" selects the Movie colour.
        QTest::newRow("mode name ignoring case") << "movie" << false << kMovie;
        QTest::newRow("mode name as shown") << "Sleep" << false << kSleep;
        QTest::newRow("unknown mode") << "Cinema" << false << kReading;
    }
    void ruleModes()
    {
        QFETCH(QString, mode);
        QFETCH(bool, paused);
        QFETCH(QColor, colour);
        Fixture f;
        f.state.setAppRulesEnabled(true);
        f.addRule(QStringLiteral("Game.EXE"), mode);
        QSignalSpy changes(&f.pause, &AutoPause::changed);
        f.front(program(QStringLiteral("game.exe")));
        QCOMPARE(f.pause.isPaused(), paused);
        // The active key is the front program's name, not the rule text "Game.EXE".
        QCOMPARE(f.pause.activeRuleKey(), QStringLiteral("game.exe"));
        QCOMPARE(f.state.selectedFilterColor(), colour);
        QVERIFY(changes.count() >= 1);

        // Applied once per arrival: a colour changed by hand meanwhile is not overridden.
        f.state.setSelectedFilterColor(kReading);
        // Same program again: the rule applies once per arrival, so the colour set by hand holds
        // and the pause state is unchanged.
        f.front(program(QStringLiteral("game.exe")));
        QCOMPARE(f.state.selectedFilterColor(), kReading);
        QCOMPARE(f.pause.isPaused(), paused);

        // Leaving lifts the pause and clears the key; the colour stays.
        f.state.setSelectedFilterColor(colour);
        // A program with no rule lifts the pause and clears the key, but the colour is not put
        // back.
        f.front(program(QStringLiteral("editor")));
        QVERIFY(!f.pause.isPaused());
        QVERIFY(f.pause.activeRuleKey().isEmpty());
        QCOMPARE(f.state.selectedFilterColor(), colour);
    }

    // Switching between programs with different rules applies each at once, also when switching back.
    void switchingBetweenPrograms()
    {
        Fixture f;
        f.state.setAppRulesEnabled(true);
        f.addRule(QStringLiteral("vlc"), QStringLiteral("Movie"));
        f.addRule(QStringLiteral("zoom"), QStringLiteral("pause"));
        f.addRule(QStringLiteral("term"), QStringLiteral("Sleep"));
        // xterm matches the rule "term", so it gets Sleep; coming back to vlc is a new arrival and
        // reapplies Movie.
        const QStringList order{QStringLiteral("vlc"),  QStringLiteral("xterm"), QStringLiteral("vlc"),
                                QStringLiteral("zoom"), QStringLiteral("xterm"), QStringLiteral("zoom")};
        // A pause rule changes no colour, so zoom keeps whatever the previous program left: Movie
        // after vlc, Sleep after xterm.
        const QList<QColor> colours{kMovie, kSleep, kMovie, kMovie, kSleep, kSleep};
        const QList<bool> paused{false, false, false, true, false, true};
        for (int i = 0; i < order.size(); ++i) {
            f.front(program(order.at(i)));
            QCOMPARE(f.pause.activeRuleKey(), order.at(i));
            QCOMPARE(f.state.selectedFilterColor(), colours.at(i));
            QCOMPARE(f.pause.isPaused(), paused.at(i));
        }
    }

    // The program's own windows, and processes that cannot be read, leave everything as it is.
    void ownAndUnreadableWindowsChangeNothing_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::newRow("own window") << "own";
        QTest::newRow("own window full screen") << "own full screen";
        QTest::newRow("no process id") << "no pid";
        QTest::newRow("unreadable name") << "no name";
        QTest::newRow("no window") << "none";
    }
    void ownAndUnreadableWindowsChangeNothing()
    {
        QFETCH(QString, variant);
        Fixture f;
        f.state.setAppRulesEnabled(true);
        f.state.setFullScreenAutoPauseEnabled(true);
        f.addRule(QStringLiteral("zoom"), QStringLiteral("pause"));
        f.front(program(QStringLiteral("zoom")));
        QVERIFY(f.pause.isPaused());

        ForegroundWindow other = program(QStringLiteral("glarewell"));
        // Each variant spoils one thing: own process, a full-screen own window, pid 0, an empty
        // name, or no window.
        other.ownProcess = variant.startsWith(QLatin1String("own"));
        if (variant.endsWith(QLatin1String("full screen"))) {
            other.frame = kMonitor;
        }
        if (variant == QLatin1String("no pid")) {
            other.processId = 0;
        }
        if (variant == QLatin1String("no name")) {
            other.processName.clear();
        }
        f.front(variant == QLatin1String("none") ? std::nullopt : std::optional<ForegroundWindow>(other));
        // None of these ends zoom's pause or starts a full-screen one, although the full-screen
        // rule is on; key and pause stay as zoom left them.
        QVERIFY(f.pause.isPaused());
        QCOMPARE(f.pause.activeRuleKey(), QStringLiteral("zoom"));
    }

    // With no window in front the bare desktop is there: no rule names it, so a program's pause ends.
    void bareDesktopIsNoProgram()
    {
        Fixture f;
        f.state.setAppRulesEnabled(true);
        f.addRule(QStringLiteral("zoom"), QStringLiteral("pause"));
        f.front(program(QStringLiteral("zoom")));
        QVERIFY(f.pause.isPaused());
        ForegroundWindow desktop;
        // A default window with only desktopOrShell set is the bare desktop; it is a program no
        // rule names, so zoom's pause ends.
        desktop.desktopOrShell = true;
        QVERIFY(desktop.isBareDesktop());
        f.front(desktop);
        QVERIFY(!f.pause.isPaused());
        QVERIFY(f.pause.activeRuleKey().isEmpty());
    }

    // A full-screen window of another program pauses through the full-screen rule and the auto-pause switch
    // alike; either way the pause ends when the window leaves the front.
    void fullScreenPause_data()
    {
        QTest::addColumn<bool>("rule");
        QTest::addColumn<bool>("autoPause");
        QTest::addColumn<bool>("appRules");
        QTest::addColumn<QString>("key");
        // The full-screen rule pauses with the key "__fullscreen__", also when program rules are
        // on; the auto-pause switch alone pauses with an empty key.
        QTest::newRow("full-screen rule") << true << false << false << "__fullscreen__";
        QTest::newRow("full-screen rule with program rules") << true << false << true << "__fullscreen__";
        QTest::newRow("auto-pause switch") << false << true << false << "";
        QTest::newRow("both") << true << true << false << "__fullscreen__";
    }
    void fullScreenPause()
    {
        QFETCH(bool, rule);
        QFETCH(bool, autoPause);
        QFETCH(bool, appRules);
        QFETCH(QString, key);
        Fixture f;
        f.state.setFullScreenAutoPauseEnabled(rule);
        f.state.setAutoPauseEnabled(autoPause);
        f.state.setAppRulesEnabled(appRules);
        f.front(program(QStringLiteral("mpv"), kMonitor));
        QVERIFY(f.pause.isPaused());
        QCOMPARE(f.pause.activeRuleKey(), key);
        // Still paused at the next check, and when the window covers the monitor within the tolerance.
        f.front(program(QStringLiteral("mpv"), kMonitor.adjusted(-1, -1, 1, 1)));
        QVERIFY(f.pause.isPaused());

        // A windowed frame ends the pause from either reason and clears the key.
        f.front(program(QStringLiteral("mpv"), QRect(200, 200, 800, 600)));
        QVERIFY(!f.pause.isPaused());
        QVERIFY(f.pause.activeRuleKey().isEmpty());
    }

    // The auto-pause switch only acts while protection is on; the full-screen rule does not depend on it.
    void autoPauseNeedsProtection()
    {
        Fixture f;
        f.state.setProtectionEnabled(false);
        f.state.setAutoPauseEnabled(true);
        // Protection is off, so the auto-pause switch does nothing even for a full-screen window.
        f.front(program(QStringLiteral("mpv"), kMonitor));
        QVERIFY(!f.pause.isPaused());
    }

    // A "pause" rule and the full-screen auto-pause are two reasons for one pause: the next check of the
    // auto-pause does not lift the rule's pause, and a full-screen window does not end it either.
    void pauseRuleAndAutoPauseCombine()
    {
        Fixture f;
        f.state.setAppRulesEnabled(true);
        f.state.setAutoPauseEnabled(true);
        f.addRule(QStringLiteral("zoom"), QStringLiteral("pause"));
        f.addRule(QStringLiteral("vlc"), QStringLiteral("Movie"));

        f.front(program(QStringLiteral("zoom")));
        // zoom's rule pauses; the full-screen reason is not set, and a further check does not lift
        // it.
        QVERIFY(f.control.rulePaused());
        QVERIFY(!f.control.fullScreenPaused());
        f.control.updateForegroundPauseState();
        QVERIFY(f.pause.isPaused());

        // The same program goes full screen: both reasons hold; back to a window: the rule still holds.
        f.front(program(QStringLiteral("zoom"), kMonitor));
        // Full screen adds the second reason; returning to a window drops only that one, so the
        // rule's pause remains.
        QVERIFY(f.control.fullScreenPaused());
        QVERIFY(f.pause.isPaused());
        f.front(program(QStringLiteral("zoom")));
        QVERIFY(f.pause.isPaused());

        // A full-screen player with a colour rule: its colour applies and the auto-pause holds the pause.
        f.front(program(QStringLiteral("vlc"), kMonitor));
        QCOMPARE(f.state.selectedFilterColor(), kMovie);
        QVERIFY(!f.control.rulePaused());
        QVERIFY(f.pause.isPaused());
        f.front(program(QStringLiteral("vlc")));
        QVERIFY(!f.pause.isPaused());
    }

    // Switching the rules off ends the pause a rule set, instead of leaving the filter paused for good.
    void disablingRulesLiftsTheirPause_data()
    {
        QTest::addColumn<bool>("keepFullScreenRule");
        QTest::newRow("all rules off") << false;
        QTest::newRow("full-screen rule kept") << true;
    }
    void disablingRulesLiftsTheirPause()
    {
        QFETCH(bool, keepFullScreenRule);
        Fixture f;
        f.state.setAppRulesEnabled(true);
        f.state.setFullScreenAutoPauseEnabled(keepFullScreenRule);
        f.addRule(QStringLiteral("zoom"), QStringLiteral("pause"));
        f.front(program(QStringLiteral("zoom")));
        QVERIFY(f.pause.isPaused());
        // With rules off, the next check ends the pause the rule set; zoom's window is not full
        // screen, so the kept full-screen rule does not pause it again.
        f.state.setAppRulesEnabled(false);
        f.front(program(QStringLiteral("zoom")));
        QVERIFY(!f.pause.isPaused());
        QVERIFY(f.pause.activeRuleKey().isEmpty());
    }

    // Readers that only care whether the filter is paused hear of nothing else.
    void pausedChangedOnlyWhenThePauseDoes_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("changes");
        QTest::addColumn<int>("pauseChanges");
        // set emits changed when the paused flag or the key differs, and pausedChanged only when
        // the flag flips, carrying the new value.
        QTest::newRow("same") << true << "zoom" << 0 << 0;
        QTest::newRow("other key") << true << "vlc" << 1 << 0;
        QTest::newRow("resumed") << false << "zoom" << 1 << 1;
        QTest::newRow("resumed, key cleared") << false << "" << 1 << 1;
    }
    void pausedChangedOnlyWhenThePauseDoes()
    {
        QFETCH(bool, paused);
        QFETCH(QString, key);
        QFETCH(int, changes);
        QFETCH(int, pauseChanges);
        AutoPause pause;
        pause.set(true, QStringLiteral("zoom"));
        QSignalSpy changed(&pause, &AutoPause::changed);
        QSignalSpy pausedChanged(&pause, &AutoPause::pausedChanged);
        pause.set(paused, key);
        QCOMPARE(changed.count(), changes);
        QCOMPARE(pausedChanged.count(), pauseChanges);
        if (pauseChanges) {
            QCOMPARE(pausedChanged.first().first().toBool(), paused);
        }
    }

    void releasePauseClearsEverything()
    {
        Fixture f;
        f.state.setAppRulesEnabled(true);
        f.addRule(QStringLiteral("zoom"), QStringLiteral("pause"));
        // releasePause returns false with nothing paused and true when it ends a pause, clearing
        // the key as well.
        QVERIFY(!f.control.releasePause());
        f.front(program(QStringLiteral("zoom")));
        QVERIFY(f.control.releasePause());
        QVERIFY(!f.pause.isPaused());
        QVERIFY(f.pause.activeRuleKey().isEmpty());
        // The program is still in front: the next check applies its rule again.
        f.front(program(QStringLiteral("zoom")));
        QVERIFY(f.pause.isPaused());
    }
};

QTEST_MAIN(TestAutoFilterControl)
#include "tst_autofiltercontrol.moc"
