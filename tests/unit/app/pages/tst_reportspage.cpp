/*
 * Checks what the Reports page shows and exports once it has merged this computer's recorded days
 * with rows from the cloud. Each case seeds a temporary store, builds an AppState on a clock fixed
 * at noon on kToday, and builds the page on that state. It then calls refresh() with cloud rows,
 * the sign-in flag and an error text, and reads the label, chart and buttons. The expected lines
 * and CSV rows take their local scores from localScore(), so they follow whatever the state
 * computes. Export cases swap the save dialog for a lambda so no window opens.
 */
#include "TempStore.h"
#include "UsageSeed.h"
#include "app/pages/ReportsPage.h"
#include "state/AppState.h"
#include "state/Clock.h"
#include "ui/widgets/BarChartWidget.h"

#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every date in the seeded history, the cloud rows and the suggested export name is counted from
// this day, so 2026-03-09 is "yesterday".
const QDate kToday(2026, 3, 10);

// Builds one cloud row with the keys the page reads: the day as an ISO string, the score and the
// screen time in milliseconds.
QVariantMap cloudRow(const char *day, int score, qint64 millis)
{
    return {{QStringLiteral("day_id"), QString::fromLatin1(day)},
            {QStringLiteral("score"), score},
            {QStringLiteral("screen_on_millis"), millis}};
}

} // namespace

// The Reports page: the lines and bars it shows for local and cloud days, its account lines, the Refresh
// button and the CSV export.
class TestReportsPage : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempStore> m_store;
    // The clock never moves on its own, so "today" stays kToday for every case.
    ManualClock m_clock{QDateTime(kToday, QTime(12, 0))};
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<ReportsPage> m_page;

    // This computer's history: yesterday 95 minutes, three days ago 30 minutes.
    void build(bool withHistory)
    {
        // Both branches mark the history as already backfilled and set today's key; only the first
        // adds the two recorded days.
        if (withHistory) {
            seedStore({{"usageHistory", QString::fromUtf8(historyText(
                                            {usageDay(kToday.addDays(-3), 30), usageDay(kToday.addDays(-1), 95)}))},
                       {"usageBackfilled", true},
                       {"usageDayKey", kToday.toString(Qt::ISODate)}});
        } else {
            seedStore({{"usageBackfilled", true}, {"usageDayKey", kToday.toString(Qt::ISODate)}});
        }
        // AppState reads the seeded store when it is built, so seedStore must run before this
        // line.
        m_state = std::make_unique<AppState>(nullptr, &m_clock);
        m_page = std::make_unique<ReportsPage>(*m_state);
    }

    // The last of the 30 scores is today, so the score from N days ago sits at index 29 - N; for
    // example, yesterday (N = 1) is index 28.
    int localScore(int daysAgo) const { return m_state->dailyHealthScores(30).at(29 - daysAgo); }

private slots:
    // Fixes US English so weekday and month names and date formats match the expected strings on
    // any machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init() { m_store = std::make_unique<TempStore>(); }
    void cleanup()
    {
        // The page holds a reference to the state and the state reads the store, so they are torn
        // down in that order.
        m_page.reset();
        m_state.reset();
        m_store.reset();
    }

    void linesAndBars_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("signed in") << true << ""
                                   << "";
        // A failed download adds the error as the last line, while the recorded days still show.
        QTest::newRow("signed in, download failed") << true << "timeout"
                                                    << "Cloud refresh failed: timeout";
        // When signed out, the error text is not shown; the last line invites the user to sign in
        // instead.
        QTest::newRow("signed out") << false << "ignored"
                                    << "Showing reports recorded on this PC. Sign in to sync them with your account.";
    }

    void linesAndBars()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, error);
        QFETCH(QString, lastLine);
        build(true);
        // Both seeded local days must have a nonzero score, or the expected lines would not tell
        // local values from cloud ones.
        QVERIFY(localScore(1) > 0 && localScore(3) > 0);
        // For Mar 9 the local day wins over the cloud row (the line shows localScore(1) and 1h
        // 35m). Mar 8 exists only in the cloud: its score of 140 is shown as 100 and 3660000 ms
        // becomes 61 minutes, shown as "1h 1m". The Feb 1 row does not appear.
        m_page->refresh(
            {cloudRow("2026-03-09", 70, 60000), cloudRow("2026-03-08", 140, 3660000), cloudRow("2026-02-01", 50, 0)},
            signedIn, error);

        // Lines run oldest first. The 30 local minutes are written as "0h 30m", with the zero hour
        // kept.
        QStringList expected{
            QStringLiteral("Saturday, March 7, 2026  ·  Score %1  ·  Screen time 0h 30m").arg(localScore(3)),
            QStringLiteral("Sunday, March 8, 2026  ·  Score 100  ·  Screen time 1h 1m"),
            QStringLiteral("Monday, March 9, 2026  ·  Score %1  ·  Screen time 1h 35m").arg(localScore(1))};
        if (!lastLine.isEmpty()) {
            expected.append(lastLine);
        }
        QCOMPARE(m_page->reportsLabel()->text(), expected.join(QLatin1Char('\n')));
        // There is one bar per shown day, in the same order as the lines, and each bar is labelled
        // with a short month and day.
        const QList<BarChartWidget::Item> bars = m_page->chart()->items();
        QCOMPARE(bars.size(), 3);
        QCOMPARE(bars.at(0).label, QStringLiteral("Mar 7"));
        QCOMPARE(bars.at(1).value, 100);
        QCOMPARE(bars.at(2).label, QStringLiteral("Mar 9"));
        QCOMPARE(bars.at(2).value, localScore(1));
        // The chart's scale stays at 100 no matter which scores are shown.
        QCOMPARE(m_page->chart()->maximum(), 100);
        // Refresh only asks the cloud for rows, so it is enabled only when signed in; export works
        // on local days as well.
        QCOMPARE(m_page->refreshButton()->isEnabled(), signedIn);
        QVERIFY(m_page->exportButton()->isEnabled());
    }

    // A day estimated from the system's records says so, on the page and in the export.
    void estimatedDaysAreMarked()
    {
        // 120 minutes four days ago, flagged as imported, must show as "2h 0m" with the estimate
        // note.
        UsageDayRecord estimated = usageDay(kToday.addDays(-4), 120);
        estimated.imported = true;
        seedStore({{"usageHistory", QString::fromUtf8(historyText({estimated, usageDay(kToday.addDays(-1), 95)}))},
                   {"usageBackfilled", true},
                   {"usageDayKey", kToday.toString(Qt::ISODate)}});
        m_state = std::make_unique<AppState>(nullptr, &m_clock);
        m_page = std::make_unique<ReportsPage>(*m_state);
        // Signed in, with no error and no cloud rows, no extra line follows the days, so the label
        // has exactly two lines.
        m_page->refresh({}, true, QString());
        const QStringList lines = m_page->reportsLabel()->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(0).endsWith(QStringLiteral("Screen time 2h 0m  ·  estimated from system records")),
                 qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).endsWith(QStringLiteral("Screen time 1h 35m")), qPrintable(lines.at(1)));
        // days() keeps the same oldest-first order as the label, so first() is the imported day
        // and last() is yesterday.
        QCOMPARE(m_page->days().first().source, ReportDay::Source::Estimated);
        QCOMPARE(m_page->days().last().source, ReportDay::Source::Local);
    }

    void nothingRecordedYet_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed in") << true;
        QTest::newRow("signed out") << false;
    }

    void nothingRecordedYet()
    {
        QFETCH(bool, signedIn);
        build(false);
        // With no days at all, one fixed message replaces everything, so even the error "boom" is
        // not shown.
        m_page->refresh({}, signedIn, QStringLiteral("boom"));
        QCOMPARE(m_page->reportsLabel()->text(),
                 QStringLiteral("No daily eye reports recorded yet. Keep Glarewell running to track screen time; "
                                "reports will appear here without signing in."));
        QVERIFY(m_page->chart()->items().isEmpty());
        // With nothing to write, export is disabled.
        QVERIFY(!m_page->exportButton()->isEnabled());
    }

    void refreshButtonAsksForTheCloudRows()
    {
        build(false);
        QSignalSpy requested(m_page.get(), &ReportsPage::refreshRequested);
        m_page->refresh({}, true, QString());
        // The click itself fetches nothing; the page only emits refreshRequested, once for each
        // click.
        m_page->refreshButton()->click();
        QCOMPARE(requested.size(), 1);
    }

    void exportThroughTheSaveDialog_data()
    {
        // The chosen name is joined to the temporary folder, and an empty name stands for a
        // cancelled dialog.
        QTest::addColumn<QString>("chosenName"); // empty: the user cancels
        QTest::addColumn<QString>("writtenName");
        QTest::newRow("chosen file") << "reports.csv"
                                     << "reports.csv";
        QTest::newRow("name without suffix gets .csv") << "march"
                                                       << "march.csv";
        QTest::newRow("cancelled") << ""
                                   << "";
    }

    void exportThroughTheSaveDialog()
    {
        QFETCH(QString, chosenName);
        QFETCH(QString, writtenName);
        build(true);
        // 120000 ms is 2 minutes, which fills the Mar 8 gap between the two local days.
        m_page->refresh({cloudRow("2026-03-08", 80, 120000)}, true, QString());
        QTemporaryDir folder;
        QString suggested;
        // The chooser replaces the save dialog: it records the suggested path and returns the
        // answer for this case, or an empty string to cancel.
        m_page->setSaveFileChooser([&](QWidget *, const QString &suggestion) {
            suggested = suggestion;
            return chosenName.isEmpty() ? QString() : folder.filePath(chosenName);
        });
        m_page->exportButton()->click();
        // The suggested name carries today's date, taken from the fixed clock.
        QVERIFY(suggested.endsWith(QStringLiteral("glarewell-eye-reports-2026-03-10.csv")));
        // When cancelled, nothing is written to the folder; a name without a suffix gets ".csv"
        // appended.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
                 writtenName.isEmpty() ? QStringList() : QStringList{writtenName});
        if (writtenName.isEmpty()) {
            // A cancelled export leaves the status line hidden.
            QVERIFY(m_page->exportStatus()->isHidden());
            return;
        }
        QFile file(folder.filePath(writtenName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The CSV uses CRLF line ends and oldest-first rows, with screen time in whole minutes and
        // a source of local or cloud for each row.
        QCOMPARE(file.readAll(), QStringLiteral("date,score,screen_minutes,source\r\n"
                                                "2026-03-07,%1,30,local\r\n"
                                                "2026-03-08,80,2,cloud\r\n"
                                                "2026-03-09,%2,95,local\r\n")
                                     .arg(localScore(3))
                                     .arg(localScore(1))
                                     .toUtf8());
        QVERIFY(m_page->exportStatus()->text().startsWith(QStringLiteral("Exported 3 days to ")));
    }

    void exportFailureIsShown()
    {
        build(true);
        m_page->refresh({}, false, QString());
        // The folder does not exist, so opening the file fails; exportCsv then returns false and
        // reports the failure on the page.
        QVERIFY(!m_page->exportCsv(QStringLiteral("/nonexistent-folder/reports.csv")));
        // The page itself is never shown, so visibility is checked relative to the page and not on
        // screen.
        QVERIFY(m_page->exportStatus()->isVisibleTo(m_page.get()));
        QVERIFY(m_page->exportStatus()->text().startsWith(QStringLiteral("Could not export the reports: ")));
    }
};

// Builds the test runner for this class; the moc include provides its slot table.
QTEST_MAIN(TestReportsPage)
#include "tst_reportspage.moc"
