// The reading band's cost at rest and while the mouse moves 20 times a second, for the design's repaint of the
// whole overlay at every 50 ms look at the cursor and for the repaint of only the rows that changed: this
// process's CPU and the X server's (its process id in GLAREWELL_X_SERVER_PID), as a percentage of one core.
#include "BenchSupport.h"
#include "overlays/FocusOverlayWindow.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

double serverCpuMilliseconds()
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(qEnvironmentVariable("GLAREWELL_X_SERVER_PID")));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) {
        return 0;
    }
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

struct Result {
    double program;
    double server;
    int paints;
};

Result measure(bool fullRepaint, bool moving, int seconds)
{
    FocusOverlayWindow overlay;
    int row = 300;
    overlay.setCursorSource([&row] { return QPoint(500, row); });
    overlay.setBandHeight(300);
    overlay.setDimOpacity(0.5);
    overlay.startTracking();
    BenchSupport::runFor(1000);

    QTimer mover;
    mover.setInterval(50); // 20 moves a second
    // A steady hand: 7 rows a move, back to the top after 600 rows.
    QObject::connect(&mover, &QTimer::timeout, [&row] { row = 200 + (row - 200 + 7) % 600; });
    // The design repaints the whole overlay at every look at the cursor.
    QTimer repaint;
    repaint.setInterval(FocusOverlayWindow::kCursorIntervalMs);
    QObject::connect(&repaint, &QTimer::timeout, &overlay, [&overlay] { overlay.update(); });
    if (moving) {
        mover.start();
    }
    if (fullRepaint) {
        repaint.start();
    }
    const int paintsBefore = overlay.paintCount();
    const double programBefore = BenchSupport::cpuMilliseconds();
    const double serverBefore = serverCpuMilliseconds();
    BenchSupport::runFor(seconds * 1000);
    return {(BenchSupport::cpuMilliseconds() - programBefore) / (10.0 * seconds),
            (serverCpuMilliseconds() - serverBefore) / (10.0 * seconds), overlay.paintCount() - paintsBefore};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
    const QSize size = QGuiApplication::primaryScreen()->size();
    std::printf("focus band on %dx%d, %d s per case (CPU as %% of one core)\n", size.width(), size.height(), seconds);
    for (const bool moving : {false, true}) {
        for (const bool full : {true, false}) {
            const Result r = measure(full, moving, seconds);
            std::printf("%-7s %-22s program %6.2f %%  X server %6.2f %%  paints %d\n", moving ? "moving" : "resting",
                        full ? "whole overlay (design)" : "changed rows", r.program, r.server, r.paints);
            std::fflush(stdout);
        }
    }
    return 0;
}
