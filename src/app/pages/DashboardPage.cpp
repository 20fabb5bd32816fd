/*
 * Builds the home page from a grid of cards and fills every label, level bar and chart from
 * AppState. The constructor creates each card and keeps pointers to the widgets inside it, and all
 * of these start empty. refreshFromState() must run before the page shows anything, and the
 * constructor calls it once itself. refreshFromState() then hands on to refreshCharts() for the
 * two bar charts. Buttons never change state here: they emit toggleProtectionRequested,
 * pageRequested or visionTestRequested for the owner to act on.
 */
#include "app/pages/DashboardPage.h"

#include "state/AppState.h"
#include "state/Clock.h"
#include "ui/widgets/BarChartWidget.h"
#include "ui/widgets/GlassCard.h"
#include "ui/widgets/UiBuilders.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Stack indices of the pages the dashboard links to.
constexpr int kProtectPage = 1;
constexpr int kExercisesPage = 2;
// Days of history asked of AppState for the score chart, which gives one bar per returned value.
constexpr int kScoreDays = 30;
constexpr int kScreenTimeDays = 7;
// Minimum height in pixels of each chart, so the grid cannot squeeze a chart flat.
constexpr int kChartHeight = 210;

// Shared padding and spacing for the large cards. The layout is returned without a parent, and
// each caller passes it on to makeCard.
QVBoxLayout *cardLayout()
{
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    return layout;
}

// A figure with its caption below, on a card of its own.
QWidget *metricBox(QLabel *value, const QString &caption)
{
    // Tighter margins and spacing than cardLayout(), because these boxes sit inside the filter
    // card.
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(2);
    layout->addWidget(value);
    layout->addWidget(makeLabel(caption, QStringLiteral("MetricCaption"), true));
    return makeCard(layout);
}

// Level bars run from 0 to 100 with no percentage text; refreshFromState() sets their values from
// the filter intensity and dimming strength.
QProgressBar *levelBar()
{
    auto *bar = new QProgressBar;
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    return bar;
}

// Whole minutes, rounded half away from zero, never below one.
int roundedMinutes(int seconds)
{
    // Worked examples: 90 s gives 1.5, which rounds to 2; 20 s gives about 0.33, which rounds to 0
    // and is lifted to 1; 0 s also gives 1.
    return std::max(1, static_cast<int>(std::lround(seconds / 60.0)));
}

} // namespace

// m_state is a reference, so the AppState must outlive the page.
DashboardPage::DashboardPage(AppState &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    layout->addWidget(makePageHeader(tr("Home"), tr("Today's screen time, eye health and filter at a glance.")));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(18);
    // Column weights of 2:1:1 make the first column twice as wide as each of the others. The
    // filter card and the score chart span columns 0 and 1.
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->addWidget(createFilterCard(), 0, 0, 1, 2);
    grid->addWidget(createScoreCard(), 0, 2);
    grid->addWidget(createReadinessCard(), 1, 0);
    grid->addWidget(createRelaxCard(), 1, 1);
    grid->addWidget(createQuickActionsCard(), 1, 2);
    // The chart maximums are 100 for the score and 480 for the screen-time bars, which are in
    // minutes. createChartCard writes the new chart into the member passed by reference.
    grid->addWidget(createChartCard(tr("Eye Health Score · last 30 days"), m_scoreChart, 100, false), 2, 0, 1, 2);
    grid->addWidget(createChartCard(tr("Screen time · last 7 days"), m_screenTimeChart, 480, true), 2, 2);
    layout->addLayout(grid);
    layout->addStretch(1);
    // Fills the empty labels and the charts straight away, with no auto pause and no user pause
    // (the default invalid QDateTime).
    refreshFromState(false);
}

QWidget *DashboardPage::createFilterCard()
{
    QVBoxLayout *layout = cardLayout();
    layout->addWidget(makeLabel(tr("Blue Light Filter"), QStringLiteral("SectionTitle")));
    // Empty until refreshFromState() sets Inactive, Active, Auto-paused or Paused until.
    m_stateValue = makeLabel(QString(), QStringLiteral("MetricValue"));
    layout->addWidget(m_stateValue);
    layout->addWidget(makeLabel(tr("Desktop-ready shell for the Android protection workflow: filter "
                                   "intensity, dimming, break reminders, relax-eyes, and mode presets."),
                                QStringLiteral("MutedText"), true));
    m_paletteLine = makeLabel(QString(), QStringLiteral("MutedText"), true);
    layout->addWidget(m_paletteLine);

    auto *metrics = new QHBoxLayout;
    metrics->setSpacing(12);
    m_screenTime = makeLabel(QString(), QStringLiteral("MetricValue"));
    m_exercises = makeLabel(QString(), QStringLiteral("MetricValue"));
    metrics->addWidget(metricBox(m_screenTime, tr("Today's screen time")));
    metrics->addWidget(metricBox(m_exercises, tr("Exercises completed today")));
    layout->addLayout(metrics);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // Its text depends on the current state, so refreshFromState() sets it, not this builder.
    m_protection = makeButton(QString(), QStringLiteral("PrimaryAction"));
    connect(m_protection, &QPushButton::clicked, this, &DashboardPage::toggleProtectionRequested);
    m_adjust = makeButton(tr("Adjust Settings"), QStringLiteral("SecondaryAction"));
    // Asks the owner to switch to the Protect page by its stack index, without knowing the stack
    // itself.
    connect(m_adjust, &QPushButton::clicked, this, [this] { emit pageRequested(kProtectPage); });
    buttons->addWidget(m_protection);
    buttons->addWidget(m_adjust);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return makeCard(layout);
}

QWidget *DashboardPage::createScoreCard()
{
    QVBoxLayout *layout = cardLayout();
    layout->addWidget(makeLabel(tr("Eye Health Score"), QStringLiteral("SectionTitle")));
    m_score = makeLabel(QString(), QStringLiteral("MetricValue"));
    m_status = makeLabel(QString(), QStringLiteral("MutedText"));
    m_explanation = makeLabel(QString(), QStringLiteral("MutedText"), true);
    layout->addWidget(m_score);
    layout->addWidget(m_status);
    layout->addWidget(m_explanation);
    layout->addStretch(1);
    return makeCard(layout);
}

QWidget *DashboardPage::createReadinessCard()
{
    QVBoxLayout *layout = cardLayout();
    layout->addWidget(makeLabel(tr("Protection Readiness"), QStringLiteral("SectionTitle")));
    layout->addWidget(makeLabel(tr("Filter intensity"), QStringLiteral("MutedText")));
    m_intensity = levelBar();
    layout->addWidget(m_intensity);
    layout->addWidget(makeLabel(tr("Screen dimming"), QStringLiteral("MutedText")));
    m_dimming = levelBar();
    layout->addWidget(m_dimming);
    layout->addWidget(makeSeparator());
    layout->addWidget(makeLabel(tr("Current mode"), QStringLiteral("MutedText")));
    m_modeName = makeLabel(QString(), QStringLiteral("SectionTitle"));
    layout->addWidget(m_modeName);
    layout->addStretch(1);
    return makeCard(layout);
}

QWidget *DashboardPage::createRelaxCard()
{
    QVBoxLayout *layout = cardLayout();
    layout->addWidget(makeLabel(tr("Relax Eyes"), QStringLiteral("SectionTitle")));
    m_relaxTiming = makeLabel(QString(), QStringLiteral("MetricValue"), true);
    layout->addWidget(m_relaxTiming);
    layout->addWidget(
        makeLabel(tr("This card mirrors the Android reminder flow and keeps the timing visible on desktop."),
                  QStringLiteral("MutedText"), true));
    layout->addStretch(1);
    m_openExercises = makeButton(tr("Open Exercises"), QStringLiteral("SecondaryAction"));
    connect(m_openExercises, &QPushButton::clicked, this, [this] { emit pageRequested(kExercisesPage); });
    layout->addWidget(m_openExercises);
    return makeCard(layout);
}

QWidget *DashboardPage::createQuickActionsCard()
{
    QVBoxLayout *layout = cardLayout();
    layout->addWidget(makeLabel(tr("Quick Actions"), QStringLiteral("SectionTitle")));
    // The buttons come back in the order of the four titles given here, and each one's click emits
    // the VisionTest it stands for.
    m_visionButtons = makeVisionTestButtons(
        {tr("Amsler Grid"), tr("Astigmatism Test"), tr("Visual Acuity Test"), tr("Color Vision Test")}, this,
        [this](VisionTest test) { emit visionTestRequested(test); });
    for (QPushButton *button : m_visionButtons) {
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return makeCard(layout);
}

// `chart` is a reference to a member pointer, so the member is set here. refreshCharts()
// dereferences both chart members, so both cards must exist before the first refresh.
QWidget *DashboardPage::createChartCard(const QString &title, BarChartWidget *&chart, int maximum, bool timeLabels)
{
    QVBoxLayout *layout = cardLayout();
    layout->addWidget(makeLabel(title, QStringLiteral("SectionTitle")));
    chart = new BarChartWidget;
    chart->setMinimumHeight(kChartHeight);
    chart->setMaximum(maximum);
    chart->setTimeLabels(timeLabels);
    // Stretch factor 1 lets the chart take any extra height the card gets.
    layout->addWidget(chart, 1);
    return makeCard(layout);
}

void DashboardPage::refreshFromState(bool autoPaused, const QDateTime &pausedUntil)
{
    const bool protection = m_state.protectionEnabled();
    // An auto pause only counts while protection is on; with protection off, the state reads
    // Inactive.
    const bool paused = protection && autoPaused;
    // An invalid pausedUntil leaves pauseEnd empty, and that empty string is what marks "no user
    // pause" below.
    const QString pauseEnd =
        pausedUntil.isValid() ? pausedUntil.toLocalTime().toString(QStringLiteral("HH:mm")) : QString();
    // Priority: a user pause wins even when protection is off, then Inactive, then Auto-paused,
    // then Active. For example, protection on, autoPaused true and no pausedUntil gives
    // "Auto-paused".
    m_stateValue->setText(!pauseEnd.isEmpty() ? tr("Paused until %1").arg(pauseEnd)
                          : !protection       ? tr("Inactive")
                                              : (paused ? tr("Auto-paused") : tr("Active")));
    m_protection->setText(protection ? tr("Disable Protection") : tr("Enable Protection"));
    // The full-screen note follows autoPaused alone, so it shows even when protection is off.
    m_paletteLine->setText(
        (autoPaused ? tr("Current palette: %1 • Full-screen app detected") : tr("Current palette: %1"))
            .arg(ColorMode::displayName(m_state.currentModeName())));

    // Kept in a variable because it is used twice: in its own label and inside the explanation
    // text.
    const QString screenTime = m_state.formattedScreenTime();
    m_screenTime->setText(screenTime);
    m_exercises->setText(QString::number(m_state.exercisesCompletedToday()));
    m_score->setText(QString::number(m_state.healthScore()));
    m_status->setText(m_state.healthStatus());
    // The order differs from the state label: an auto pause is reported here even when protection
    // is off. Otherwise the protection flag decides between working and paused.
    const QString working = !pauseEnd.isEmpty() ? tr("Protection is paused until %1.").arg(pauseEnd)
                            : autoPaused        ? tr("Protection is temporarily paused for a full-screen app.")
                            : protection        ? tr("Protection is working.")
                                                : tr("Protection is paused.");
    const int estimated = m_state.estimatedUsageDays();
    // %n picks the plural form through tr(). For example, 5 tracked days with 2 estimated gives
    // "Based on 5 day(s) of recorded history, 2 of them estimated from system records…", with the
    // star explained for the chart labels.
    const QString history = estimated == 0
                                ? tr("Based on %n day(s) of recorded history.", nullptr, m_state.trackedUsageDays())
                                : tr("Based on %n day(s) of recorded history, %1 of them estimated from system records "
                                     "(marked * in the charts).",
                                     nullptr, m_state.trackedUsageDays())
                                      .arg(estimated);
    m_explanation->setText(tr("%1 Screen time %2 today. %3").arg(history, screenTime, working));
    // For example, a 20-minute interval and a 30-second duration give "Every 20 min for 1 min",
    // because roundedMinutes() never shows less than one minute.
    m_relaxTiming->setText(tr("Every %1 min for %2 min")
                               .arg(m_state.relaxIntervalMinutes())
                               .arg(roundedMinutes(m_state.relaxDurationSeconds())));
    m_intensity->setValue(m_state.filterIntensity());
    m_dimming->setValue(m_state.dimmingStrength());
    m_modeName->setText(ColorMode::displayName(m_state.currentModeName()));
    refreshCharts();
}

void DashboardPage::refreshCharts()
{
    // Dates come from the state's clock rather than the system date, so the labels match the day
    // the figures were recorded under.
    const QDate today = m_state.clock().today();
    // A default QLocale, used for the month and weekday names in the bar labels.
    const QLocale locale;

    const QList<int> scores = m_state.dailyHealthScores(kScoreDays);
    const QList<bool> scoreEstimated = m_state.dailyEstimated(kScoreDays);
    QList<BarChartWidget::Item> scoreItems;
    // Values are taken oldest first, with the last one being today.
    for (int k = 0; k < scores.size(); ++k) {
        // Only every fifth bar from the oldest, plus the newest, gets a date, which keeps 30
        // labels from crowding. With 30 values, bars 0, 5, 10, 15, 20, 25 and 29 are dated.
        const bool labelled = k % 5 == 0 || k == scores.size() - 1;
        // Bar k lies (size − 1 − k) days before today. For example, with 30 values, bar 0 is 29
        // days back and bar 29 is today.
        const QDate day = today.addDays(k - (scores.size() - 1));
        // value(k) returns false when the estimated list is shorter than the score list, so a
        // missing flag just means no star.
        const QString mark = scoreEstimated.value(k) ? QStringLiteral("*") : QString();
        // Undated bars still carry the star alone, so estimated days stay marked.
        scoreItems.append({labelled ? locale.toString(day, QStringLiteral("MMM d")) + mark : mark, scores.at(k)});
    }
    m_scoreChart->setItems(scoreItems);

    const QList<int> minutes = m_state.dailyScreenMinutes(kScreenTimeDays);
    const QList<bool> minuteEstimated = m_state.dailyEstimated(kScreenTimeDays);
    QList<BarChartWidget::Item> minuteItems;
    for (int k = 0; k < minutes.size(); ++k) {
        // Same day arithmetic as the score chart. Every screen-time bar gets a short weekday name,
        // because there are only a few of them.
        const QDate day = today.addDays(k - (minutes.size() - 1));
        const QString mark = minuteEstimated.value(k) ? QStringLiteral("*") : QString();
        minuteItems.append({locale.toString(day, QStringLiteral("ddd")) + mark, minutes.at(k)});
    }
    m_screenTimeChart->setItems(minuteItems);
}
