/*
 * Checks that each control on the Schedule tab starts from its stored value and writes changes
 * back to AppState settings. Every case builds a fresh Fixture, finds a control by its text or by
 * its label, changes it, and reads the setting back. refresh() must pull in values set elsewhere
 * without emitting stateChanged. The Auto Dark card keeps its own night time apart from the
 * filter's schedule, and it reports features the system lacks through a note and a disabled
 * checkbox.
 */
#include "TempStore.h"
#include "WidgetLookup.h"
#include "app/pages/protect/ScheduleTab.h"
#include "state/AppState.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QTimeEdit>
#include <QtTest>

namespace {

// Members are built in declaration order, so the temporary store exists before AppState reads it
// and the state exists before the tab binds to it; they are torn down in reverse order.
struct Fixture {
    TempStore store;
    AppState state;
    ScheduleTab tab{state};
    // Reads the raw stored setting, so each check sees what was written and not only what the
    // widget shows.
    QVariant stored(const QString &key) { return state.settings().value(key); }
};

} // namespace

// The "Schedule" tab: the day and night values of the filter and when they apply.
class TestScheduleTab : public QObject {
    Q_OBJECT

private slots:
    void switchDrivesTheSchedule()
    {
        Fixture f;
        auto *check = findWithText<QCheckBox>(&f.tab, QStringLiteral("Auto Day/Night"));
        QVERIFY(check);
        // Auto Day/Night starts off on a fresh store, so one click must store true.
        QVERIFY(!check->isChecked());
        check->click();
        QCOMPARE(f.stored(QStringLiteral("autoDayNightEnabled")).toBool(), true);
    }

    void timesStoreTheirValues_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QTime>("initial");
        QTest::newRow("day") << "Day starts at:"
                             << "dayStartTime" << QTime(8, 0);
        QTest::newRow("night") << "Night starts at:"
                               << "nightStartTime" << QTime(19, 0);
    }
    void timesStoreTheirValues()
    {
        QFETCH(QString, label);
        QFETCH(QString, key);
        QFETCH(QTime, initial);
        Fixture f;
        auto *edit = findNamed<QTimeEdit>(&f.tab, label);
        QVERIFY(edit);
        // The time fields show 24-hour hours and minutes with no seconds.
        QCOMPARE(edit->displayFormat(), QStringLiteral("hh:mm"));
        // The defaults are 08:00 for day and 19:00 for night.
        QCOMPARE(edit->time(), initial);
        edit->setTime(QTime(6, 45));
        QCOMPARE(f.stored(key).toTime(), QTime(6, 45));
    }

    void valuesStoreTheirSettings_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("initial");
        QTest::newRow("day tint") << "Day tint:"
                                  << "dayFilterIntensity" << 40;
        QTest::newRow("day dim") << "Day dim:"
                                 << "dayDimmingStrength" << 20;
        QTest::newRow("night tint") << "Night tint:"
                                    << "nightFilterIntensity" << 70;
        QTest::newRow("night dim") << "Night dim:"
                                   << "nightDimmingStrength" << 50;
    }
    void valuesStoreTheirSettings()
    {
        QFETCH(QString, label);
        QFETCH(QString, key);
        QFETCH(int, initial);
        Fixture f;
        auto *spin = findNamed<QSpinBox>(&f.tab, label);
        QVERIFY(spin);
        QCOMPARE(spin->minimum(), 0);
        QCOMPARE(spin->maximum(), 100);
        QCOMPARE(spin->value(), initial);
        spin->setValue(100);
        QCOMPARE(f.stored(key).toInt(), 100);
        // The spin box clamps 150 to its maximum of 100, so the stored value stays 100 instead of
        // going past the range.
        spin->setValue(150);
        QCOMPARE(f.stored(key).toInt(), 100);
    }

    // Values changed elsewhere show after a refresh, and the refresh calls no setter back.
    void refreshShowsStoredValues()
    {
        Fixture f;
        f.state.setNightFilterIntensity(85);
        f.state.setDayStartTime(QTime(6, 30));
        f.state.setAutoDayNightEnabled(true);
        // The spy is attached after the three setters, so it counts only signals raised by
        // refresh(), and there must be none.
        QSignalSpy changes(&f.state, &AppState::stateChanged);
        f.tab.refresh();
        QCOMPARE(findNamed<QSpinBox>(&f.tab, QStringLiteral("Night tint:"))->value(), 85);
        QCOMPARE(findNamed<QTimeEdit>(&f.tab, QStringLiteral("Day starts at:"))->time(), QTime(6, 30));
        QVERIFY(findWithText<QCheckBox>(&f.tab, QStringLiteral("Auto Day/Night"))->isChecked());
        QCOMPARE(changes.count(), 0);
    }

    // The "Auto Dark" card: its switch and times store their settings; what the system lacks is said in a line.
    void autoDarkCard()
    {
        Fixture f;
        auto *check = findWithText<QCheckBox>(
            &f.tab, QStringLiteral("Auto Dark mode (switch Windows dark/light theme on schedule)"));
        QVERIFY(check);
        check->click();
        QCOMPARE(f.stored(QStringLiteral("autoDarkEnabled")).toBool(), true);
        auto *night = findNamed<QTimeEdit>(&f.tab, QStringLiteral("Auto Dark Night starts at:"));
        QVERIFY(night);
        night->setTime(QTime(20, 30));
        QCOMPARE(f.state.autoDarkNightStartTime(), QTime(20, 30));
        // Changing the Auto Dark night time leaves the filter's 19:00 night start as it was.
        QCOMPARE(f.state.nightStartTime(), QTime(19, 0)); // the filter's schedule is another one

        // The theme note is hidden until the tab is told that theme switching is unavailable.
        QVERIFY(f.tab.themeNote()->isHidden());
        f.tab.setThemeSwitchAvailable(false);
        QVERIFY(!f.tab.themeNote()->isHidden());
        QVERIFY(f.tab.transparentTaskbar()->isEnabled());
        // When transparency is unavailable, the taskbar control is disabled and a label explains
        // why.
        f.tab.setTaskbarTransparencyAvailable(false);
        QVERIFY(!f.tab.transparentTaskbar()->isEnabled());
        QVERIFY(
            findWithText<QLabel>(&f.tab, QStringLiteral("The taskbar has no transparency setting on this system.")));
    }
};

// Builds the test runner for this class; the moc include provides its slot table.
QTEST_MAIN(TestScheduleTab)
#include "tst_scheduletab.moc"
