/*
 * Tests the pause clock: nextMorning gives the first 06:00 in local time strictly after a moment,
 * toStored and fromStored turn an end into UTC text ending in Z and back, and holds decides
 * whether a stored end still lies ahead of now and within the longest pause. Several expectations
 * assume the tests' local zone is Berlin, UTC+1 in March, so a local 14:30 is stored as 13:30Z.
 * The cases over summer and winter time check that 06:00 stays 06:00 on the wall clock when the
 * day is 23 or 25 hours long.
 */
#include "state/PauseTimes.h"

#include <QTimeZone>
#include <QtTest>

// The end of a pause: the next local morning, and how an end is stored and read back.
class TestPauseTimes : public QObject {
    Q_OBJECT

private slots:
    void nextMorning_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("expected");
        const QDate day(2026, 3, 14);
        // 14:00 is already past this day's 06:00, so the next morning falls on the following day.
        QTest::newRow("afternoon: tomorrow") << QDateTime(day, QTime(14, 0)) << QDateTime(day.addDays(1), QTime(6, 0));
        QTest::newRow("late night: this morning") << QDateTime(day, QTime(1, 30)) << QDateTime(day, QTime(6, 0));
        // An end equal to now would be no pause at all, so 06:00 itself rolls over to the next
        // day.
        QTest::newRow("exactly 06:00: tomorrow")
            << QDateTime(day, QTime(6, 0)) << QDateTime(day.addDays(1), QTime(6, 0));
        QTest::newRow("a second before") << QDateTime(day, QTime(5, 59, 59)) << QDateTime(day, QTime(6, 0));
        QTest::newRow("over the end of a month")
            << QDateTime(QDate(2026, 3, 31), QTime(23, 0)) << QDateTime(QDate(2026, 4, 1), QTime(6, 0));
        // Berlin (the tests' zone) moves to summer time in the night of 29 March 2026: still 06:00 local.
        QTest::newRow("summer time starts")
            << QDateTime(QDate(2026, 3, 28), QTime(22, 0)) << QDateTime(QDate(2026, 3, 29), QTime(6, 0));
        // 13:00 UTC is 14:00 in Berlin, past 06:00, so the answer is the next day's 06:00 given in
        // local time, not in UTC.
        QTest::newRow("given in UTC") << QDateTime(day, QTime(13, 0), Qt::UTC)
                                      << QDateTime(day.addDays(1), QTime(6, 0));
    }
    void nextMorning()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, expected);
        const QDateTime morning = PauseTimes::nextMorning(now);
        QCOMPARE(morning, expected);
        // Checks the result read as local time, so the 06:00 holds whatever time spec the input
        // carried.
        QCOMPARE(morning.toLocalTime().time(), QTime(6, 0));
    }

    // Asked for just after 06:00 on the night the clocks go back, "until tomorrow" lasts 25 hours: it still holds.
    void longestPauseHoldsOverTheClockChange()
    {
        // One second after 06:00 on 24 October, so the next morning is 25 October; that night has
        // 25 hours, giving 25 × 3600 − 1 seconds.
        const QDateTime asked(QDate(2026, 10, 24), QTime(6, 0, 1));
        const QDateTime end = PauseTimes::nextMorning(asked);
        QCOMPARE(end, QDateTime(QDate(2026, 10, 25), QTime(6, 0)));
        QCOMPARE(asked.secsTo(end), qint64(25 * 3600 - 1));
        // The pause is more than a day long here, so holds has to accept an end up to 26 hours
        // ahead.
        QVERIFY(PauseTimes::holds(PauseTimes::toStored(end), asked));
    }

    void storedTextRoundTrips()
    {
        const QDateTime end(QDate(2026, 3, 14), QTime(14, 30));
        const QString stored = PauseTimes::toStored(end);
        // Berlin is UTC+1 in March, so 14:30 local is written as 13:30Z.
        QCOMPARE(stored, QStringLiteral("2026-03-14T13:30:00Z"));
        QCOMPARE(PauseTimes::fromStored(stored), end);
        // An invalid end is stored as empty text, which holds reads as no pause (see the "none"
        // row).
        QVERIFY(PauseTimes::toStored(QDateTime()).isEmpty());
    }

    void holds_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("holds");
        // Now is 2026-03-14 12:00 UTC.
        QTest::newRow("none") << QString() << false;
        QTest::newRow("half an hour ahead") << "2026-03-14T12:30:00Z" << true;
        QTest::newRow("a second ahead") << "2026-03-14T12:00:01Z" << true;
        // The end must lie strictly after now: an end equal to now no longer holds.
        QTest::newRow("just ended") << "2026-03-14T12:00:00Z" << false;
        QTest::newRow("ended yesterday") << "2026-03-13T12:30:00Z" << false;
        // 13:30+01:00 is 12:30Z, half an hour ahead, so any offset is accepted and not only Z.
        QTest::newRow("an offset instead of Z") << "2026-03-14T13:30:00+01:00" << true;
        QTest::newRow("no zone: read as UTC") << "2026-03-14T12:30:00" << true;
        // 2026-03-15 14:00Z is exactly 26 hours after now and still holds; one second more does
        // not.
        QTest::newRow("the longest pause") << "2026-03-15T14:00:00Z" << true;
        QTest::newRow("beyond the longest pause") << "2026-03-15T14:00:01Z" << false;
        QTest::newRow("years ahead") << "2099-01-01T00:00:00Z" << false;
        QTest::newRow("unreadable") << "tomorrow" << false;
    }
    void holds()
    {
        QFETCH(QString, stored);
        QFETCH(bool, holds);
        // Now is given in UTC so that these rows do not depend on the local zone.
        const QDateTime now(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC);
        QCOMPARE(PauseTimes::holds(stored, now), holds);
    }
};

QTEST_GUILESS_MAIN(TestPauseTimes)
#include "tst_pausetimes.moc"
