/*
 * Checks the pure usage-time arithmetic: splitting a period of use across local calendar days with
 * its night share, merging overlapping periods all at once or in batches through IntervalMerger,
 * and turning per-day totals into day records. Most cases are data-driven. Times are written as
 * local "yyyy-MM-dd HH:mm" strings and converted to epoch seconds. Totals are compared as one text
 * line per day, so a mismatch prints every field. The batch test feeds the same input to
 * IntervalMerger and to mergeOverlappingIntervals and expects the same result.
 */
#include "UsageSeed.h"
#include "usageimport/UsageIntervals.h"

#include <QDateTime>
#include <QtTest>

// Registers UsageInterval with the meta-type system so that it, and a QList of it, can be a data
// column type read by QFETCH.
Q_DECLARE_METATYPE(UsageInterval)

char *toString(const UsageInterval &interval)
{
    // QCOMPARE prints intervals through this overload; QtTest frees the returned string with
    // delete[], so it must come from qstrdup rather than point into the temporary byte array.
    return qstrdup(QStringLiteral("[%1, %2]").arg(interval.start).arg(interval.end).toUtf8().constData());
}

namespace {

qint64 at(const QString &localTime)
{
    // Parsed without a time spec, so the time is local: the day boundaries and the 22:00 to 06:00
    // night in the cases below are local too.
    return QDateTime::fromString(localTime, QStringLiteral("yyyy-MM-dd HH:mm")).toSecsSinceEpoch();
}

// The totals as one line per day, so a failure shows every field.
QStringList describe(const UsageTotals &totals)
{
    QStringList lines;
    // Each element is a day key and its totals; the expected lists assume the days come out in
    // ascending order.
    for (const auto &[day, t] : totals) {
        lines << QStringLiteral("%1 screen=%2 night=%3 longest=%4 sessions=%5")
                     .arg(day)
                     .arg(t.screenSeconds)
                     .arg(t.nightSeconds)
                     .arg(t.longestSeconds)
                     .arg(t.sessions);
    }
    return lines;
}

} // namespace

// Splitting periods of use into local calendar days, merging overlaps and turning totals into day records.
class TestUsageIntervals : public QObject {
    Q_OBJECT

private slots:
    // Each day an interval touches gets one piece; night is before 06:00 and from 22:00 local time.
    void addUsageInterval_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("day time") << "2026-03-10 10:00"
                                  << "2026-03-10 12:00"
                                  << QStringList{"2026-03-10 screen=7200 night=0 longest=7200 sessions=1"};
        // 23:30 to 00:45: 1800 s fall on the 10th after 22:00 and 2700 s on the 11th before 06:00,
        // so both pieces are all night.
        QTest::newRow("across midnight, all night")
            << "2026-03-10 23:30"
            << "2026-03-11 00:45"
            << QStringList{"2026-03-10 screen=1800 night=1800 longest=1800 sessions=1",
                           "2026-03-11 screen=2700 night=2700 longest=2700 sessions=1"};
        // 05:00 to 07:00: only 05:00 to 06:00 is night, 3600 of 7200 s.
        QTest::newRow("morning edge of night")
            << "2026-03-10 05:00"
            << "2026-03-10 07:00" << QStringList{"2026-03-10 screen=7200 night=3600 longest=7200 sessions=1"};
        QTest::newRow("evening edge of night")
            << "2026-03-10 21:00"
            << "2026-03-10 23:00" << QStringList{"2026-03-10 screen=7200 night=3600 longest=7200 sessions=1"};
        // The 11th is covered whole, 86400 s, with night 00:00 to 06:00 plus 22:00 to 24:00, 6 h +
        // 2 h = 28800 s.
        QTest::newRow("whole day between two nights")
            << "2026-03-10 22:00"
            << "2026-03-12 02:00"
            << QStringList{"2026-03-10 screen=7200 night=7200 longest=7200 sessions=1",
                           "2026-03-11 screen=86400 night=28800 longest=86400 sessions=1",
                           "2026-03-12 screen=7200 night=7200 longest=7200 sessions=1"};
        // The end is exclusive: stopping at 00:00 leaves no zero-length piece and no entry for the
        // 11th.
        QTest::newRow("ends at midnight")
            << "2026-03-10 23:00"
            << "2026-03-11 00:00" << QStringList{"2026-03-10 screen=3600 night=3600 longest=3600 sessions=1"};
        // A zero-length or reversed interval adds no day at all, not a day of zeros.
        QTest::newRow("empty") << "2026-03-10 10:00"
                               << "2026-03-10 10:00" << QStringList{};
        QTest::newRow("backwards") << "2026-03-10 12:00"
                                   << "2026-03-10 10:00" << QStringList{};
    }
    void addUsageInterval()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QStringList, expected);
        UsageTotals totals;
        ::addUsageInterval(totals, at(start), at(end));
        QCOMPARE(describe(totals), expected);
    }

    // Pieces of one day add up; the longest is the longest piece, not the sum.
    void piecesOfOneDayAddUp()
    {
        UsageTotals totals;
        ::addUsageInterval(totals, at("2026-03-10 08:00"), at("2026-03-10 12:00"));
        ::addUsageInterval(totals, at("2026-03-10 13:00"), at("2026-03-10 18:00"));
        // 4 h + 5 h = 32400 s in two sessions; longest is the 5 h piece, 18000 s.
        QCOMPARE(describe(totals), QStringList{"2026-03-10 screen=32400 night=0 longest=18000 sessions=2"});
    }

    // Time covered by several intervals at once counts once; each merged piece is one session.
    void mergeOverlappingIntervals_data()
    {
        QTest::addColumn<QList<UsageInterval>>("input");
        QTest::addColumn<QList<UsageInterval>>("expected");
        QTest::newRow("disjoint stay apart")
            << QList<UsageInterval>{{100, 200}, {300, 400}} << QList<UsageInterval>{{100, 200}, {300, 400}};
        QTest::newRow("overlapping join")
            << QList<UsageInterval>{{100, 250}, {200, 400}} << QList<UsageInterval>{{100, 400}};
        QTest::newRow("nested vanish") << QList<UsageInterval>{{100, 400}, {150, 200}, {300, 350}}
                                       << QList<UsageInterval>{{100, 400}};
        // Touching ends join, so use split at the same second counts as one session.
        QTest::newRow("touching join") << QList<UsageInterval>{{100, 200}, {200, 300}}
                                       << QList<UsageInterval>{{100, 300}};
        QTest::newRow("unsorted input") << QList<UsageInterval>{{300, 400}, {100, 200}, {150, 320}}
                                        << QList<UsageInterval>{{100, 400}};
        // {100,100} is empty and {300,200} is reversed; both are dropped before merging.
        QTest::newRow("empty ones dropped")
            << QList<UsageInterval>{{100, 100}, {300, 200}, {400, 500}} << QList<UsageInterval>{{400, 500}};
        // Three identical copies of 0 to 3600 plus 1800 to 5400 collapse into 0 to 5400.
        QTest::newRow("many applications at once")
            << QList<UsageInterval>{{0, 3600}, {0, 3600}, {0, 3600}, {1800, 5400}, {10000, 10060}}
            << QList<UsageInterval>{{0, 5400}, {10000, 10060}};
    }
    void mergeOverlappingIntervals()
    {
        QFETCH(QList<UsageInterval>, input);
        QFETCH(QList<UsageInterval>, expected);
        QCOMPARE(::mergeOverlappingIntervals(input), expected);
    }

    // Merging in batches as intervals come gives what merging them all at once gives.
    void mergerMatchesOneMerge()
    {
        QList<UsageInterval> all;
        IntervalMerger merger;
        quint32 seed = 12345;
        // A linear congruential step with quint32 wrap-around modulo 2^32, so every run gets the
        // same sequence. Starts lie in 0 to 39,999,999 s and lengths in 0 to 599 s, some of them
        // empty, all in unsorted order.
        for (int i = 0; i < 200000; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const qint64 start = qint64(seed % 40000000u);
            const UsageInterval interval{start, start + qint64((seed >> 8) % 600)};
            all.append(interval);
            merger.add(interval);
        }
        const QList<UsageInterval> expected = ::mergeOverlappingIntervals(all);
        // Guards against input that merges into a few long spans, where agreement would prove
        // little.
        QVERIFY(expected.size() > 1000);
        QCOMPARE(merger.merged(), expected);
    }

    // Today is never imported; every field is capped at 16 hours; imported days carry no break counts.
    void recordsFromTotals()
    {
        UsageTotals totals;
        // 72000, 60000 and 70000 all exceed 16 h = 57600 s and come out as 57600.
        totals["2026-03-09"] = UsageDayTotals{72000, 60000, 70000, 3};
        totals["2026-03-10"] = UsageDayTotals{3600, 600, 1800, 2};
        totals["2026-03-11"] = UsageDayTotals{1200, 0, 1200, 1};
        // The second argument is today, so the 2026-03-11 entry is left out and two records
        // remain.
        const QList<UsageDayRecord> records = ::recordsFromTotals(totals, QStringLiteral("2026-03-11"));
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(0), (UsageDayRecord{"2026-03-09", 57600, 57600, 57600, 0, 0, 3, true}));
        QCOMPARE(records.at(1), (UsageDayRecord{"2026-03-10", 3600, 600, 1800, 0, 0, 2, true}));
    }
};

// Runs on QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestUsageIntervals)
#include "tst_usageintervals.moc"
