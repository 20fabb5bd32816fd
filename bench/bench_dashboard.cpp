// Prints what the home page costs: one refresh of its texts and both charts (run on every settings change and
// every screen-time tick), and one paint of each chart at its usual size, with a full usage history.
//
// QT_QPA_PLATFORM=offscreen bench_dashboard [refreshes]

#include "BenchStore.h"
#include "app/pages/DashboardPage.h"
#include "state/AppState.h"
#include "state/Clock.h"
#include "ui/widgets/AppTheme.h"
#include "ui/widgets/BarChartWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

namespace {

double paintMicroseconds(BarChartWidget *chart, const QSize &size, int rounds)
{
    chart->resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i) {
        image.fill(Qt::black);
        chart->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e3 / rounds;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    AppTheme::applyAppStyle(app);
    const int refreshes = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 500;
    QTemporaryDir dir;
    const QDate today(2026, 3, 14);
    seedBenchHistory(dir.path(), today, UsageHistory::kMaxRecords);
    ManualClock clock(QDateTime(today, QTime(9, 0)));
    AppState state(nullptr, &clock);
    DashboardPage page(state);

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < refreshes; ++i) {
        page.refreshFromState(i % 2 == 0);
    }
    const double refreshUs = static_cast<double>(timer.nsecsElapsed()) / 1e3 / refreshes;

    constexpr int kPaints = 200;
    const double scorePaintUs = paintMicroseconds(page.scoreChart(), QSize(700, 250), kPaints);
    const double timePaintUs = paintMicroseconds(page.screenTimeChart(), QSize(260, 250), kPaints);

    std::printf("history records: %d\n", state.trackedUsageDays());
    std::printf("DashboardPage::refreshFromState: %.1f us (mean of %d)\n", refreshUs, refreshes);
    std::printf("30-day chart paint at 700x250: %.1f us; 7-day chart paint at 260x250: %.1f us (means of %d)\n",
                scorePaintUs, timePaintUs, kPaints);
    return 0;
}
