/*
 * Checks the usage estimate built from event-log records at two levels. usageIntervals gets raw
 * TimedEvent lists and a fixed window. estimateUsageFromEventLog runs against a FakeEventLog whose
 * channels, recorded queries and optional end time the tests set. All times come from the fixed
 * kNow, so day keys and seconds repeat exactly in a given time zone. The data rows show which
 * identifiers open a period (4801, 6005, 107) and which close one (4800, 6006, 42). They also show
 * how the window, today and the log's end clip those periods.
 */
#include "UsageSeed.h"
#include "platform/fake/FakePlatform.h"
#include "usageimport/EventLogEstimate.h"

#include <QDateTime>
#include <QtTest>

Q_DECLARE_METATYPE(UsageInterval)
Q_DECLARE_METATYPE(TimedEvent)

char *toString(const UsageInterval &interval)
{
    // QTest calls this to print an interval when a comparison fails and frees the returned buffer
    // itself, so it must be a heap copy made with qstrdup, not a pointer into the temporary
    // QByteArray.
    return qstrdup(QStringLiteral("[%1, %2]").arg(interval.start).arg(interval.end).toUtf8().constData());
}

namespace {

constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 86400;
// A fixed local noon instead of the real clock, so at() and dayKey() give the same seconds and
// dates on every run.
const QDateTime kNow(QDate(2026, 3, 14), QTime(12, 0));

qint64 at(int daysBeforeToday, int hour, int minute = 0)
{
    // Local wall-clock time on the day daysBeforeToday before kNow's date; a negative count moves
    // into the future, e.g. at(-3, 0) is midnight three days after kNow's date.
    return QDateTime(kNow.date().addDays(-daysBeforeToday), QTime(hour, minute)).toSecsSinceEpoch();
}

QString dayKey(int daysBeforeToday)
{
    // ISO date text in the form of a day record's date, e.g. dayKey(1) is "2026-03-13".
    return kNow.date().addDays(-daysBeforeToday).toString(Qt::ISODate);
}

} // namespace

// Estimating periods of use from lock/unlock, start/stop and sleep/resume events.
class TestEventLogEstimate : public QObject {
    Q_OBJECT

private slots:
    // The walk: starts open a period unless one is open, a later end closes it, other events are ignored.
    void usageIntervals_data()
    {
        QTest::addColumn<QList<TimedEvent>>("events");
        QTest::addColumn<QList<UsageInterval>>("expected");
        // Seconds at the given hour of day 10, inside the window 2*kDay to 11*kDay used below;
        // h(20) lies four hours before the window's end.
        const auto h = [](int hour) { return 10 * kDay + hour * kHour; };
        QTest::newRow("unlock, lock, unlock, sleep")
            << QList<TimedEvent>{{h(8), 4801}, {h(12), 4800}, {h(13), 4801}, {h(18), 42}}
            << QList<UsageInterval>{{h(8), h(12)}, {h(13), h(18)}};
        // 6005 opens at 8:00, 4801 at 9:00 finds a period already open and is skipped, and 4800 at
        // 10:00 closes the single period from 8 to 10.
        QTest::newRow("earliest of two starts wins")
            << QList<TimedEvent>{{h(8), 6005}, {h(9), 4801}, {h(10), 4800}} << QList<UsageInterval>{{h(8), h(10)}};
        // A close at the same second as the open does not close it, so the period stays open until
        // the 6006 at 9:00.
        QTest::newRow("end at the start's own time is ignored")
            << QList<TimedEvent>{{h(8), 4801}, {h(8), 4800}, {h(9), 6006}} << QList<UsageInterval>{{h(8), h(9)}};
        // 4800 at 7:00 has nothing to close and is dropped; 107 opens at 8:00 and 42 closes it at
        // 9:00.
        QTest::newRow("end with nothing open")
            << QList<TimedEvent>{{h(7), 4800}, {h(8), 107}, {h(9), 42}} << QList<UsageInterval>{{h(8), h(9)}};
        QTest::newRow("other identifiers ignored")
            << QList<TimedEvent>{{h(8), 4801}, {h(9), 12}, {h(9), 6013}, {h(10), 6006}}
            << QList<UsageInterval>{{h(8), h(10)}};
        // The walk goes by time, not list order: these reordered events give the same two periods
        // as the first row.
        QTest::newRow("events out of order")
            << QList<TimedEvent>{{h(12), 4800}, {h(18), 42}, {h(8), 4801}, {h(13), 4801}}
            << QList<UsageInterval>{{h(8), h(12)}, {h(13), h(18)}};
        // 107 at 20:00 is never closed, so it runs to the window end 11*kDay, four hours later.
        QTest::newRow("open at the end runs to its end") << QList<TimedEvent>{{h(8), 6005}, {h(9), 6006}, {h(20), 107}}
                                                         << QList<UsageInterval>{{h(8), h(9)}, {h(20), 11 * kDay}};
        QTest::newRow("open after the end adds nothing")
            << QList<TimedEvent>{{11 * kDay + 60, 6005}} << QList<UsageInterval>{};
        QTest::newRow("closed after the end: cut at the end")
            << QList<TimedEvent>{{h(20), 6005}, {12 * kDay, 6006}} << QList<UsageInterval>{{h(20), 11 * kDay}};
        QTest::newRow("entirely before the window")
            << QList<TimedEvent>{{h(1) - 9 * kDay, 4801}, {h(2) - 9 * kDay, 4800}} << QList<UsageInterval>{};
        // The period from kDay to 3*kDay begins before the window, so only 2*kDay to 3*kDay
        // counts.
        QTest::newRow("cut at the window start")
            << QList<TimedEvent>{{kDay, 4801}, {3 * kDay, 4800}} << QList<UsageInterval>{{2 * kDay, 3 * kDay}};
        QTest::newRow("no events") << QList<TimedEvent>{} << QList<UsageInterval>{};
    }
    void usageIntervals()
    {
        QFETCH(QList<TimedEvent>, events);
        QFETCH(QList<UsageInterval>, expected);
        // Every row uses the window from 2*kDay to 11*kDay.
        QCOMPARE(EventLogEstimate::usageIntervals(events, 2 * kDay, 11 * kDay), expected);
    }

    // Both channels are asked, Security first, with the queries the Windows event log understands.
    void queriesBothChannels()
    {
        FakeEventLog log;
        // No channel is filled, yet both queries are still made and recorded; 90 is the window in
        // days.
        estimateUsageFromEventLog(log, kNow, 90);
        QCOMPARE(log.queries.size(), 2);
        QCOMPARE(log.queries.at(0).first, QStringLiteral("Security"));
        QCOMPARE(log.queries.at(0).second, QStringLiteral("*[System[(EventID=4800 or EventID=4801)]]"));
        QCOMPARE(log.queries.at(1).first, QStringLiteral("System"));
        QCOMPARE(log.queries.at(1).second,
                 QStringLiteral("*[System[(EventID=6005 or EventID=6006 or EventID=42 or EventID=107)]]"));
    }

    // From events to day records: the 90-day window, today left out, and where a period still open at the end
    // stops: now for the running machine's log, the last record for a copied one.
    void estimate_data()
    {
        QTest::addColumn<QList<TimedEvent>>("security");
        QTest::addColumn<QList<TimedEvent>>("system");
        QTest::addColumn<qint64>("endOfLog"); // 0: the live log
        QTest::addColumn<QList<UsageDayRecord>>("expected");
        const QList<TimedEvent> none;
        // 32400 seconds on the day are 4 h (08 to 12) plus 5 h (13 to 18), in two sessions.
        QTest::newRow("one day, two periods")
            << QList<TimedEvent>{{at(1, 8), 4801}, {at(1, 12), 4800}, {at(1, 13), 4801}}
            << QList<TimedEvent>{{at(1, 18), 42}} << qint64(0)
            << QList<UsageDayRecord>{{dayKey(1), 32400, 0, 18000, 0, 0, 2, true}};
        // System's 6005 at 8:00 opens, Security's 4801 at 9:00 is skipped, its 4800 at 10:00
        // closes, and the 6006 at 11:00 has nothing open: 7200 seconds.
        QTest::newRow("channels merged in time order")
            << QList<TimedEvent>{{at(2, 9), 4801}, {at(2, 10), 4800}}
            << QList<TimedEvent>{{at(2, 8), 6005}, {at(2, 11), 6006}} << qint64(0)
            << QList<UsageDayRecord>{{dayKey(2), 7200, 0, 7200, 0, 0, 1, true}};
        // 6005 at 20:00 yesterday runs to now, but today's part is not reported, so yesterday
        // keeps the four hours to midnight, 14400.
        QTest::newRow("live log: open period runs to now, today left out")
            << none << QList<TimedEvent>{{at(1, 20), 6005}} << qint64(0)
            << QList<UsageDayRecord>{{dayKey(1), 14400, 7200, 14400, 0, 0, 1, true}};
        // The copied log ends at 21:00, so the open period lasts one hour, 3600.
        QTest::newRow("copied log: open period ends at its last record")
            << none << QList<TimedEvent>{{at(5, 20), 6005}} << at(5, 21)
            << QList<UsageDayRecord>{{dayKey(5), 3600, 0, 3600, 0, 0, 1, true}};
        // The log's end three days ahead is cut back to now, giving the same 14400 as the live
        // case.
        QTest::newRow("copied log ending after now is cut at now")
            << none << QList<TimedEvent>{{at(1, 20), 107}} << at(-3, 0)
            << QList<UsageDayRecord>{{dayKey(1), 14400, 7200, 14400, 0, 0, 1, true}};
        QTest::newRow("100 to 95 days ago: outside the window")
            << QList<TimedEvent>{{at(100, 8), 4801}, {at(95, 8), 4800}} << none << qint64(0) << QList<UsageDayRecord>{};
        // The window starts 90 days before kNow's noon, so day 90 gets 12:00 to midnight (43200)
        // and day 89 gets midnight to 10:00 (36000).
        QTest::newRow("91 to 89 days ago: only from the window start")
            << QList<TimedEvent>{{at(91, 8), 4801}, {at(89, 10), 4800}} << none << qint64(0)
            << QList<UsageDayRecord>{{dayKey(90), 43200, 7200, 43200, 0, 0, 1, true},
                                     {dayKey(89), 36000, 21600, 36000, 0, 0, 1, true}};
        // 23 hours on one day are cut to 16 hours, 57600 seconds.
        QTest::newRow("a long day is capped at 16 hours")
            << none << QList<TimedEvent>{{at(3, 0), 6005}, {at(3, 23), 6006}} << qint64(0)
            << QList<UsageDayRecord>{{dayKey(3), 57600, 25200, 57600, 0, 0, 1, true}};
        QTest::newRow("no events") << none << none << qint64(0) << QList<UsageDayRecord>{};
    }
    void estimate()
    {
        QFETCH(QList<TimedEvent>, security);
        QFETCH(QList<TimedEvent>, system);
        QFETCH(qint64, endOfLog);
        QFETCH(QList<UsageDayRecord>, expected);
        FakeEventLog log;
        log.channels.insert(QStringLiteral("Security"), security);
        log.channels.insert(QStringLiteral("System"), system);
        // Left unset for 0, so the fake acts as the running machine's log.
        if (endOfLog != 0) {
            log.end = endOfLog;
        }
        const EventLogEstimateResult result = estimateUsageFromEventLog(log, kNow, 90);
        QCOMPARE(result.records, expected);
        // Every event read is counted, including the ones the walk ignores.
        QCOMPARE(result.eventCount, int(security.size() + system.size()));
    }
};

QTEST_GUILESS_MAIN(TestEventLogEstimate)
#include "tst_eventlogestimate.moc"
