/*
 * Tests the dashboard page against an AppState that runs on a manual clock, with a fresh temporary
 * store for each test function. The tests cover the card grid and its layout figures, the texts
 * shown for each protection state, the marking of estimated days, the figures and relax timing
 * wording, both charts with and without history, and the signals the buttons emit. A test seeds
 * the store before it builds AppState, and builds the page after the state. A test that changes
 * the state or the clock later calls `refreshFromState` before it checks the page.
 */
#include "TempStore.h"
#include "UsageSeed.h"
#include "app/pages/DashboardPage.h"
#include "state/AppState.h"
#include "state/Clock.h"
#include "ui/widgets/BarChartWidget.h"
#include "ui/widgets/GlassCard.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The one day every test treats as today; `init` sets the clock to 15:00 on it.
const QDate kToday(2026, 3, 18);

// The card in the page's grid at (row, column), with its span.
struct Cell {
    GlassCard *card = nullptr;
    int rowSpan = 0;
    int columnSpan = 0;
};

// The first grid layout found under the page; the tests take it to be the page's grid.
QGridLayout *pageGrid(const DashboardPage &page)
{
    return page.findChild<QGridLayout *>();
}

// Matches only items whose top-left cell is (row, column); a cell covered by another card's span
// does not count. Returns an empty Cell when nothing starts there, and a null card when the widget
// there is not a GlassCard.
Cell cellAt(const DashboardPage &page, int row, int column)
{
    QGridLayout *grid = pageGrid(page);
    for (int i = 0; i < grid->count(); ++i) {
        int r = 0, c = 0, rs = 0, cs = 0;
        grid->getItemPosition(i, &r, &c, &rs, &cs);
        if (r == row && c == column) {
            return {qobject_cast<GlassCard *>(grid->itemAt(i)->widget()), rs, cs};
        }
    }
    return {};
}

QString cardTitle(const GlassCard *card)
{
    // The title is the child label named SectionTitle; a null card or a missing title gives an
    // empty text.
    const QLabel *title = card ? card->findChild<QLabel *>(QStringLiteral("SectionTitle")) : nullptr;
    return title ? title->text() : QString();
}

QStringList labels(const BarChartWidget *chart)
{
    QStringList list;
    for (const BarChartWidget::Item &item : chart->items()) {
        list.append(item.label);
    }
    return list;
}

QList<int> values(const BarChartWidget *chart)
{
    QList<int> list;
    for (const BarChartWidget::Item &item : chart->items()) {
        list.append(item.value);
    }
    return list;
}

} // namespace

class TestDashboardPage : public QObject {
    Q_OBJECT

private slots:
    // A new store for every test function, so values seeded or saved by one test never reach the
    // next.
    void init()
    {
        m_store = std::make_unique<TempStore>();
        m_clock.setNow(QDateTime(kToday, QTime(15, 0)));
    }
    // Destroying TempStore also removes its temporary directory.
    void cleanup() { m_store.reset(); }

    // A grid of glass cards, spacing 18, columns stretched 2 : 1 : 1, inner margins 20.
    void layout()
    {
        AppState state(nullptr, &m_clock);
        DashboardPage page(state);
        QGridLayout *grid = pageGrid(page);
        QVERIFY(grid);
        QCOMPARE(grid->horizontalSpacing(), 18);
        QCOMPARE(grid->verticalSpacing(), 18);
        QCOMPARE(grid->columnStretch(0), 2);
        QCOMPARE(grid->columnStretch(1), 1);
        QCOMPARE(grid->columnStretch(2), 1);

        struct Expected {
            int row, column, columnSpan;
            QString title;
        };
        const QList<Expected> cells = {
            {0, 0, 2, QStringLiteral("Blue Light Filter")},
            {0, 2, 1, QStringLiteral("Eye Health Score")},
            {1, 0, 1, QStringLiteral("Protection Readiness")},
            {1, 1, 1, QStringLiteral("Relax Eyes")},
            {1, 2, 1, QStringLiteral("Quick Actions")},
            {2, 0, 2, QStringLiteral("Eye Health Score · last 30 days")},
            {2, 2, 1, QStringLiteral("Screen time · last 7 days")},
        };
        // Seven items exactly, so the grid holds no widget beyond the listed cards.
        QCOMPARE(grid->count(), cells.size());
        for (const Expected &expected : cells) {
            const Cell cell = cellAt(page, expected.row, expected.column);
            QVERIFY2(cell.card, qPrintable(expected.title));
            QCOMPARE(cardTitle(cell.card), expected.title);
            QCOMPARE(cell.columnSpan, expected.columnSpan);
            QCOMPARE(cell.card->layout()->contentsMargins(), QMargins(20, 20, 20, 20));
        }

        // The screen-time values are minutes (see chartsFollowHistory), so 480 caps the bars at
        // eight hours.
        QCOMPARE(page.scoreChart()->maximum(), 100);
        QVERIFY(!page.scoreChart()->timeLabels());
        QCOMPARE(page.scoreChart()->minimumHeight(), 210);
        QCOMPARE(page.screenTimeChart()->maximum(), 480);
        QVERIFY(page.screenTimeChart()->timeLabels());
        QCOMPARE(page.screenTimeChart()->minimumHeight(), 210);
        QVERIFY(cellAt(page, 2, 0).card->isAncestorOf(page.scoreChart()));
        QVERIFY(cellAt(page, 2, 2).card->isAncestorOf(page.screenTimeChart()));

        QCOMPARE(page.stateValue()->objectName(), QStringLiteral("MetricValue"));
        QCOMPARE(page.scoreValue()->objectName(), QStringLiteral("MetricValue"));
        QCOMPARE(page.modeName()->objectName(), QStringLiteral("SectionTitle"));
        QVERIFY(!page.intensityBar()->isTextVisible());
        QCOMPARE(page.intensityBar()->maximum(), 100);
        QVERIFY(!page.dimmingBar()->isTextVisible());
        QCOMPARE(page.protectionButton()->objectName(), QStringLiteral("PrimaryAction"));
        QStringList captions;
        // findChildren returns the captions in creation order, which fixes the order compared
        // below.
        for (QLabel *caption : page.findChildren<QLabel *>(QStringLiteral("MetricCaption"))) {
            captions.append(caption->text());
        }
        QCOMPARE(captions,
                 QStringList({QStringLiteral("Today's screen time"), QStringLiteral("Exercises completed today")}));
    }

    // The state, the protection button, the palette line and the explanation for protection off, on, and on
    // while a full-screen program has paused the filter.
    void protectionTexts_data()
    {
        QTest::addColumn<bool>("protection");
        QTest::addColumn<bool>("autoPaused");
        QTest::addColumn<QString>("stateText");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QString>("protectionIs");
        QTest::newRow("off") << false << false << QStringLiteral("Inactive") << QStringLiteral("Enable Protection")
                             << QStringLiteral("Current palette: Reading") << QStringLiteral("paused");
        QTest::newRow("on") << true << false << QStringLiteral("Active") << QStringLiteral("Disable Protection")
                            << QStringLiteral("Current palette: Reading") << QStringLiteral("working");
        QTest::newRow("auto-paused") << true << true << QStringLiteral("Auto-paused")
                                     << QStringLiteral("Disable Protection")
                                     << QStringLiteral("Current palette: Reading • Full-screen app detected")
                                     << QStringLiteral("temporarily paused for a full-screen app");
    }

    void protectionTexts()
    {
        QFETCH(bool, protection);
        QFETCH(bool, autoPaused);
        QFETCH(QString, stateText);
        QFETCH(QString, button);
        QFETCH(QString, palette);
        QFETCH(QString, protectionIs);
        // 9000 s today gives "2h 30m", and the two earlier days give "2 day(s)" of history.
        seedStore({{QStringLiteral("usageDayKey"), kToday.toString(Qt::ISODate)},
                   {QStringLiteral("todayScreenSeconds"), 9000},
                   {QStringLiteral("usageHistory"),
                    historyText({usageDay(kToday.addDays(-2), 200), usageDay(kToday.addDays(-1), 100)})}});
        AppState state(nullptr, &m_clock);
        // Set before the page is built; the auto-paused flag is passed to `refreshFromState` only.
        state.setProtectionEnabled(protection);
        DashboardPage page(state);
        page.refreshFromState(autoPaused);
        QCOMPARE(page.stateValue()->text(), stateText);
        QCOMPARE(page.protectionButton()->text(), button);
        QCOMPARE(page.paletteLine()->text(), palette);
        QCOMPARE(page.explanationText()->text(),
                 QStringLiteral("Based on 2 day(s) of recorded history. Screen time 2h 30m today. Protection is %1.")
                     .arg(protectionIs));
        QCOMPARE(page.screenTimeValue()->text(), QStringLiteral("2h 30m"));
    }

    // Days estimated from system records are counted apart and marked in the charts.
    void estimatedDaysAreMarked()
    {
        // Two days back, which is place 4 of the seven-day chart (place 6 is today).
        UsageDayRecord estimated = usageDay(kToday.addDays(-2), 200);
        estimated.imported = true;
        seedStore({{QStringLiteral("usageDayKey"), kToday.toString(Qt::ISODate)},
                   {QStringLiteral("usageHistory"), historyText({estimated, usageDay(kToday.addDays(-1), 100)})}});
        AppState state(nullptr, &m_clock);
        DashboardPage page(state);
        page.refreshFromState(false);
        QVERIFY2(page.explanationText()->text().startsWith(
                     QStringLiteral("Based on 2 day(s) of recorded history, 1 of them estimated from system records "
                                    "(marked * in the charts).")),
                 qPrintable(page.explanationText()->text()));
        const QList<BarChartWidget::Item> week = page.screenTimeChart()->items();
        QCOMPARE(week.size(), 7);
        // Yesterday and today must stay unmarked, so the mark belongs to the estimated day only.
        QVERIFY2(week.at(4).label.endsWith(QLatin1Char('*')), qPrintable(week.at(4).label));
        QVERIFY(!week.at(5).label.endsWith(QLatin1Char('*')));
        QVERIFY(!week.at(6).label.endsWith(QLatin1Char('*')));
        const QList<BarChartWidget::Item> month = page.scoreChart()->items();
        // Place 27 of 30 carries no date label (27 is neither a multiple of 5 nor 29), so its
        // label is the mark alone.
        QCOMPARE(month.at(month.size() - 3).label, QStringLiteral("*"));
    }

    // The figures follow the settings and the day's counters.
    void figures()
    {
        AppState state(nullptr, &m_clock);
        DashboardPage page(state);
        // The settings change after the page was built, so only the refresh below brings them onto
        // the page.
        state.setFilterIntensity(37);
        state.setDimmingStrength(64);
        state.completeExercise();
        state.completeExercise();
        page.refreshFromState(false);
        QCOMPARE(page.intensityBar()->value(), 37);
        QCOMPARE(page.dimmingBar()->value(), 64);
        QCOMPARE(page.modeName()->text(), QStringLiteral("Custom"));
        QCOMPARE(page.paletteLine()->text(), QStringLiteral("Current palette: Custom"));
        QCOMPARE(page.exercisesValue()->text(), QStringLiteral("2"));
        QCOMPARE(page.scoreValue()->text(), QString::number(state.healthScore()));
        QCOMPARE(page.statusText()->text(), state.healthStatus());
        // Nothing was seeded, so today's screen time and the history are both zero.
        QCOMPARE(page.screenTimeValue()->text(), QStringLiteral("0h 00m"));
        QCOMPARE(page.explanationText()->text(), QStringLiteral("Based on 0 day(s) of recorded history. Screen time "
                                                                "0h 00m today. Protection is paused."));
    }

    // "Every %1 min for %2 min": the duration in whole minutes, halves rounded up, never below one.
    void relaxTiming_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        // 60 s is exactly 1 min; 89 s is 1.48 min, which rounds to 1; 90 s is 1.5 min, which
        // rounds up to 2.
        QTest::newRow("1 min") << 30 << 60 << QStringLiteral("Every 30 min for 1 min");
        QTest::newRow("89 s") << 15 << 89 << QStringLiteral("Every 15 min for 1 min");
        QTest::newRow("90 s rounds up") << 60 << 90 << QStringLiteral("Every 60 min for 2 min");
        QTest::newRow("30 min") << 90 << 1800 << QStringLiteral("Every 90 min for 30 min");
    }

    void relaxTiming()
    {
        QFETCH(int, interval);
        QFETCH(int, seconds);
        QFETCH(QString, text);
        AppState state(nullptr, &m_clock);
        state.setRelaxIntervalMinutes(interval);
        state.setRelaxDurationSeconds(seconds);
        // Built after the settings, so its constructor already shows the timing without a refresh.
        DashboardPage page(state);
        QCOMPARE(page.relaxTiming()->text(), text);
    }

    // Without history: 30 zero bars labelled at days 0, 5, ..., 25 and 29, and 7 zero bars named by weekday.
    void chartsWithoutHistory()
    {
        AppState state(nullptr, &m_clock);
        DashboardPage page(state);
        QCOMPARE(values(page.scoreChart()), QList<int>(30, 0));
        const QLocale locale;
        QStringList expected;
        for (int k = 0; k < 30; ++k) {
            // Labels fall on places 0, 5, 10, 15, 20 and 25, plus 29, which is today.
            const bool labelled = k % 5 == 0 || k == 29;
            expected.append(labelled ? locale.toString(kToday.addDays(k - 29), QStringLiteral("MMM d")) : QString());
        }
        QCOMPARE(labels(page.scoreChart()), expected);
        QCOMPARE(labels(page.scoreChart()).at(29), locale.toString(kToday, QStringLiteral("MMM d")));
        QCOMPARE(values(page.screenTimeChart()), QList<int>(7, 0));
        QStringList days;
        for (int k = 0; k < 7; ++k) {
            days.append(locale.toString(kToday.addDays(k - 6), QStringLiteral("ddd")));
        }
        QCOMPARE(labels(page.screenTimeChart()), days);
        // Zero with time labels prints "0m".
        QCOMPARE(BarChartWidget::valueText(0, page.screenTimeChart()->timeLabels()), QStringLiteral("0m"));
    }

    // The charts show the history, oldest first, ending today, and follow it on the next refresh.
    void chartsFollowHistory()
    {
        // 40 days back lies outside both charts. 29 days back is place 0 of the month chart, 3
        // days back is place 26 of the month and place 3 of the week, and yesterday is place 28 of
        // the month and place 5 of the week.
        seedStore({{QStringLiteral("usageHistory"),
                    historyText({usageDay(kToday.addDays(-40), 300), usageDay(kToday.addDays(-29), 120),
                                 usageDay(kToday.addDays(-3), 600), usageDay(kToday.addDays(-1), 45)})}});
        AppState state(nullptr, &m_clock);
        DashboardPage page(state);
        const QList<int> scores = state.dailyHealthScores(30);
        QCOMPARE(values(page.scoreChart()), scores);
        // The seeded days score above zero at places 0, 26 and 28.
        QVERIFY(scores.at(0) > 0 && scores.at(26) > 0 && scores.at(28) > 0);
        QCOMPARE(values(page.screenTimeChart()), QList<int>({0, 0, 0, 600, 0, 45, 0}));

        // After the refresh, 600 moves from place 3 to 2 and 45 from 5 to 4, and the last label
        // names the new today.
        m_clock.advanceSeconds(24 * 3600); // a day later the bars move one place to the left
        page.refreshFromState(false);
        QCOMPARE(values(page.screenTimeChart()), QList<int>({0, 0, 600, 0, 45, 0, 0}));
        QCOMPARE(labels(page.screenTimeChart()).last(), QLocale().toString(kToday.addDays(1), QStringLiteral("ddd")));
    }

    // The buttons ask the main window: toggle protection, show page 1 or 2, open vision tests 0 to 3.
    void buttons()
    {
        AppState state(nullptr, &m_clock);
        DashboardPage page(state);
        // The spies are attached before any click, so their counts cover every click in this test.
        QSignalSpy toggle(&page, &DashboardPage::toggleProtectionRequested);
        QSignalSpy pages(&page, &DashboardPage::pageRequested);
        QSignalSpy tests(&page, &DashboardPage::visionTestRequested);
        QTest::mouseClick(page.protectionButton(), Qt::LeftButton);
        QCOMPARE(toggle.count(), 1);
        QCOMPARE(page.adjustSettingsButton()->text(), QStringLiteral("Adjust Settings"));
        QTest::mouseClick(page.adjustSettingsButton(), Qt::LeftButton);
        QCOMPARE(page.openExercisesButton()->text(), QStringLiteral("Open Exercises"));
        QTest::mouseClick(page.openExercisesButton(), Qt::LeftButton);
        QCOMPARE(pages.count(), 2);
        // Adjust Settings asks for page 1, and Open Exercises for page 2, in click order.
        QCOMPARE(pages.at(0).at(0).toInt(), 1);
        QCOMPARE(pages.at(1).at(0).toInt(), 2);

        const QStringList names = {QStringLiteral("Amsler Grid"), QStringLiteral("Astigmatism Test"),
                                   QStringLiteral("Visual Acuity Test"), QStringLiteral("Color Vision Test")};
        QCOMPARE(page.visionButtons().size(), 4);
        // Clicked in reverse so that each `last()` can only come from the click just made.
        for (int i = 3; i >= 0; --i) {
            QPushButton *button = page.visionButtons().at(i);
            QCOMPARE(button->text(), names.at(i));
            QCOMPARE(button->objectName(), QStringLiteral("SecondaryAction"));
            QTest::mouseClick(button, Qt::LeftButton);
            // Reading the argument as VisionTest needs that type registered with the meta-type
            // system.
            QCOMPARE(tests.last().at(0).value<VisionTest>(), static_cast<VisionTest>(i));
        }
        QCOMPARE(tests.count(), 4);
    }

private:
    std::unique_ptr<TempStore> m_store;
    ManualClock m_clock;
};

// QTEST_MAIN supplies main() for this test class, and the included moc file holds its meta-object
// code.
QTEST_MAIN(TestDashboardPage)
#include "tst_dashboardpage.moc"
