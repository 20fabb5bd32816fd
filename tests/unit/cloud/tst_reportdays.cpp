/*
 * Checks ReportDays, which turns cloud rows and local history lists into the days shown for the
 * 30-day window ending at a given day, and writes days as CSV. Each case passes the fixed kToday,
 * so the window is the same on every run. Cloud rows are cleaned (dates parsed, scores kept within
 * 0 to 100, milliseconds turned into whole minutes) and filtered to the window. Local lists
 * override cloud rows for the same date. The combined days come back sorted from oldest to newest.
 */
#include "cloud/ReportDays.h"

#include <QtTest>

// ReportDay must be a registered metatype before QList<ReportDay> can be a QTest data column and
// be fetched with QFETCH.
Q_DECLARE_METATYPE(ReportDay)

namespace {

// Fixed reference day for every merge call, so the window's edges and the local list indexes (29
// is this day, 0 is 29 days before) never depend on the real clock.
const QDate kToday(2026, 3, 10);

// Passing an invalid QVariant as millis leaves out the screen_on_millis key, which models a cloud
// row with no screen time.
QVariantMap cloudRow(const QVariant &day, const QVariant &score, const QVariant &millis)
{
    QVariantMap row{{QStringLiteral("day_id"), day}, {QStringLiteral("score"), score}};
    if (millis.isValid()) {
        row.insert(QStringLiteral("screen_on_millis"), millis);
    }
    return row;
}

// Builds the expected ReportDay field by field, so a test can state a whole day in one call.
ReportDay day(const QDate &date, int score, int minutes, ReportDay::Source source)
{
    ReportDay result;
    result.date = date;
    result.score = score;
    result.minutes = minutes;
    result.source = source;
    return result;
}

} // namespace

// QCOMPARE prints ReportDay values with this overload when a comparison fails; QTest frees the
// returned text with delete[], which is why it is copied with qstrdup.
char *toString(const ReportDay &value)
{
    return qstrdup(qPrintable(QStringLiteral("%1 score %2, %3 min, %4")
                                  .arg(value.date.toString(Qt::ISODate))
                                  .arg(value.score)
                                  .arg(value.minutes)
                                  .arg(value.source == ReportDay::Source::Local       ? "local"
                                       : value.source == ReportDay::Source::Estimated ? "estimated"
                                                                                      : "cloud")));
}

// The days the Reports page shows: the last 30, local history over cloud rows, cloud values made safe.
class TestReportDays : public QObject {
    Q_OBJECT

private slots:
    void cloudRows_data()
    {
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<QList<ReportDay>>("expected");
        const auto cloud = ReportDay::Source::Cloud;
        // Milliseconds are turned into minutes by rounding down: 59999 / 60000 gives 0, and
        // 3660000 / 60000 gives 61.
        QTest::newRow("59 999 ms is 0 minutes")
            << cloudRow("2026-03-09", 70, qint64(59999)) << QList<ReportDay>{day(QDate(2026, 3, 9), 70, 0, cloud)};
        QTest::newRow("3 660 000 ms is 61 minutes")
            << cloudRow("2026-03-09", 70, qint64(3660000)) << QList<ReportDay>{day(QDate(2026, 3, 9), 70, 61, cloud)};
        // Scores outside 0 to 100 are clamped rather than dropped, so 140 shows as 100 and -5 as
        // 0.
        QTest::newRow("score 140 shows 100")
            << cloudRow("2026-03-09", 140, 0) << QList<ReportDay>{day(QDate(2026, 3, 9), 100, 0, cloud)};
        QTest::newRow("score -5 shows 0")
            << cloudRow("2026-03-09", -5, 0) << QList<ReportDay>{day(QDate(2026, 3, 9), 0, 0, cloud)};
        QTest::newRow("score 0 is shown")
            << cloudRow("2026-03-09", 0, 60000) << QList<ReportDay>{day(QDate(2026, 3, 9), 0, 1, cloud)};
        QTest::newRow("today is shown") << cloudRow("2026-03-10", 50, 0) << QList<ReportDay>{day(kToday, 50, 0, cloud)};
        // The window runs from kToday minus 29 days through kToday, inclusive, which is 30 days; a
        // row one day older, or one day after kToday, is dropped.
        QTest::newRow("29 days ago is the first day")
            << cloudRow("2026-02-09", 50, 0) << QList<ReportDay>{day(QDate(2026, 2, 9), 50, 0, cloud)};
        QTest::newRow("30 days ago is not shown") << cloudRow("2026-02-08", 50, 0) << QList<ReportDay>();
        QTest::newRow("tomorrow is not shown") << cloudRow("2026-03-11", 50, 0) << QList<ReportDay>();
        QTest::newRow("unreadable date") << cloudRow("10.03.2026", 50, 0) << QList<ReportDay>();
        QTest::newRow("missing screen time is 0")
            << cloudRow("2026-03-09", 50, QVariant()) << QList<ReportDay>{day(QDate(2026, 3, 9), 50, 0, cloud)};
        // A text score reads as 0. 9.0e18 ms is about 1.5e14 minutes, so the minutes are clamped
        // to the largest int instead of wrapping around.
        QTest::newRow("texts and huge numbers stay in range")
            << cloudRow("2026-03-09", "abc", 9.0e18) << QList<ReportDay>{day(QDate(2026, 3, 9), 0, 2147483647, cloud)};
    }

    void cloudRows()
    {
        QFETCH(QVariantMap, row);
        QFETCH(QList<ReportDay>, expected);
        // Empty local lists, so the result depends only on the single cloud row.
        QCOMPARE(ReportDays::merge({row}, {}, {}, kToday), expected);
    }

    void localDaysWin()
    {
        // Index i of each local list stands for kToday minus (29 - i) days; a day counts as a
        // local report only when its score is not 0.
        QList<int> scores(30, 0);
        QList<int> minutes(30, 0);
        scores[29] = 55; // today
        minutes[29] = 95;
        minutes[28] = 300; // yesterday: screen time, but score 0, so no local report
        scores[0] = 80;    // the first day
        minutes[0] = 10;
        const QVariantList cloud{cloudRow("2026-03-10", 70, qint64(60000)), cloudRow("2026-03-09", 65, qint64(120000)),
                                 cloudRow("2026-03-05", 90, qint64(0))};
        // Expected output in date order: the local day at index 0, the cloud rows whose dates have
        // no local report (the one with score 0 at index 28 lets the cloud row win), and today's
        // local 55, which replaces the cloud 70. The cloud's 120000 ms become 2 minutes.
        const QList<ReportDay> expected{day(QDate(2026, 2, 9), 80, 10, ReportDay::Source::Local),
                                        day(QDate(2026, 3, 5), 90, 0, ReportDay::Source::Cloud),
                                        day(QDate(2026, 3, 9), 65, 2, ReportDay::Source::Cloud),
                                        day(kToday, 55, 95, ReportDay::Source::Local)};
        QCOMPARE(ReportDays::merge(cloud, scores, minutes, kToday), expected);
    }

    void localListsOfDifferentLengths()
    {
        // Only indexes both lists have are used.
        const QList<ReportDay> days = ReportDays::merge({}, {40, 50, 60}, {1, 2}, kToday);
        QCOMPARE(days.size(), 2);
        QCOMPARE(days.last(), day(QDate(2026, 2, 10), 50, 2, ReportDay::Source::Local));
    }

    // Local days estimated from system records keep that mark; the others are tracked days.
    void estimatedLocalDays()
    {
        QList<int> scores(30, 0);
        QList<int> minutes(30, 0);
        scores[27] = 60;
        minutes[27] = 120;
        scores[29] = 80;
        minutes[29] = 30;
        QList<bool> estimated(30, false);
        estimated[27] = true;
        // The fifth argument marks local indexes as estimated; index 27 is kToday minus 2 days.
        const QList<ReportDay> days = ReportDays::merge({}, scores, minutes, kToday, estimated);
        QCOMPARE(days, (QList<ReportDay>{day(kToday.addDays(-2), 60, 120, ReportDay::Source::Estimated),
                                         day(kToday, 80, 30, ReportDay::Source::Local)}));
    }

    void csv()
    {
        const QList<ReportDay> days{day(QDate(2026, 3, 4), 70, 120, ReportDay::Source::Estimated),
                                    day(QDate(2026, 3, 5), 90, 0, ReportDay::Source::Cloud),
                                    day(kToday, 55, 95, ReportDay::Source::Local)};
        // The header row is always written, each line ends in CRLF, and source is written in lower
        // case; an empty list gives only the header.
        QCOMPARE(ReportDays::toCsv(days), QByteArray("date,score,screen_minutes,source\r\n"
                                                     "2026-03-04,70,120,estimated\r\n"
                                                     "2026-03-05,90,0,cloud\r\n"
                                                     "2026-03-10,55,95,local\r\n"));
        QCOMPARE(ReportDays::toCsv({}), QByteArray("date,score,screen_minutes,source\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestReportDays)
#include "tst_reportdays.moc"
