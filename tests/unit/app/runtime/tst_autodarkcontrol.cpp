/*
 * Tests AutoDarkControl, which reads the Auto Dark schedule from AppState and the time from a
 * ManualClock and writes light or dark to a FakeDesktopTheme that counts its writes in applyCalls.
 * Each test builds a Fixture, moves the clock by hand and calls update() once per check, so every
 * check is explicit and nothing depends on a timer. The assertions pin that a write happens only
 * when the period differs from the one last seen, that a start by day writes nothing, and that
 * switching the schedule off leaves the theme as it is.
 */
#include "TempStore.h"
#include "app/runtime/AutoDarkControl.h"
#include "platform/fake/FakePlatform.h"
#include "state/AppState.h"
#include "state/Clock.h"

#include <QtTest>

namespace {

struct Fixture {
    Fixture()
    {
        // A 07:00 to 19:00 day, so the clock's noon start falls by day.
        state.setAutoDarkDayStartTime(QTime(7, 0));
        state.setAutoDarkNightStartTime(QTime(19, 0));
    }
    // Members are built in declaration order: the clock exists before AppState takes its address,
    // and the control is last so state, theme and clock all exist when it is constructed.
    TempStore store;
    ManualClock clock{QDateTime(QDate(2026, 3, 2), QTime(12, 0))};
    AppState state{nullptr, &clock};
    FakeDesktopTheme theme;
    AutoDarkControl control{state, theme, clock};
};

} // namespace

// The desktop theme on the Auto Dark schedule: one write per change of period.
class TestAutoDarkControl : public QObject {
    Q_OBJECT

private slots:
    void writesOncePerPeriod()
    {
        Fixture f;
        f.control.update();
        QCOMPARE(f.theme.applyCalls, 0); // switched off

        f.state.setAutoDarkEnabled(true);
        f.control.update();
        QCOMPARE(f.theme.applyCalls, 0); // a start during the day writes nothing

        // 18:59:59 is still day and writes nothing; one second later 19:00 is night and gives the
        // first write.
        f.clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(18, 59, 59)));
        f.control.update();
        QCOMPARE(f.theme.applyCalls, 0);
        f.clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(19, 0)));
        f.control.update();
        QCOMPARE(f.theme.applyCalls, 1);
        QVERIFY(f.theme.dark);
        QVERIFY(f.state.autoDarkIsNight());
        // Six checks at 23:01, 23:11 up to 23:51, all in the same night, so the count stays at
        // one.
        for (int minute = 1; minute < 60; minute += 10) {
            f.clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(23, minute)));
            f.control.update();
        }
        QCOMPARE(f.theme.applyCalls, 1);

        // 07:00 the next morning crosses back into day: a second write, now light.
        f.clock.setNow(QDateTime(QDate(2026, 3, 3), QTime(7, 0)));
        f.control.update();
        QCOMPARE(f.theme.applyCalls, 2);
        QVERIFY(!f.theme.dark);

        // Switched off: nothing is put back.
        f.state.setAutoDarkEnabled(false);
        // 20:00 would be night, but with the schedule off update() writes nothing.
        f.clock.setNow(QDateTime(QDate(2026, 3, 3), QTime(20, 0)));
        f.control.update();
        QCOMPARE(f.theme.applyCalls, 2);
    }

    // The schedule's boundaries; equal times are always day, so a start with them never writes.
    void firstCheck_data()
    {
        QTest::addColumn<QTime>("day");
        QTest::addColumn<QTime>("night");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<bool>("writesDark");
        QTest::newRow("start at night") << QTime(7, 0) << QTime(19, 0) << QTime(2, 0) << true;
        QTest::newRow("06:59:59 is night") << QTime(7, 0) << QTime(19, 0) << QTime(6, 59, 59) << true;
        QTest::newRow("start by day") << QTime(7, 0) << QTime(19, 0) << QTime(7, 0) << false;
        // Day and night both at 08:00: every time counts as day, so even 23:00 writes nothing.
        QTest::newRow("equal times") << QTime(8, 0) << QTime(8, 0) << QTime(23, 0) << false;
        // Night start before day start: night runs from 07:00 to 21:00, so noon is night and the
        // first check writes dark.
        QTest::newRow("night start before day start") << QTime(21, 0) << QTime(7, 0) << QTime(12, 0) << true;
    }
    void firstCheck()
    {
        QFETCH(QTime, day);
        QFETCH(QTime, night);
        QFETCH(QTime, now);
        QFETCH(bool, writesDark);
        Fixture f;
        f.state.setAutoDarkDayStartTime(day);
        f.state.setAutoDarkNightStartTime(night);
        f.state.setAutoDarkEnabled(true);
        f.clock.setNow(QDateTime(QDate(2026, 3, 2), now));
        f.control.update();
        QCOMPARE(f.theme.applyCalls, writesDark ? 1 : 0);
        QCOMPARE(f.theme.dark, writesDark);
    }
};

QTEST_MAIN(TestAutoDarkControl)
#include "tst_autodarkcontrol.moc"
