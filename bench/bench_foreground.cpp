// Measures what following the foreground window costs the running program in CPU time: per second while
// nothing changes (auto filter on: auto-pause, the full-screen rule and program rules), and per second while
// the user switches between two programs twice a second, each with a colour rule of its own so that every
// switch changes the filter, once more with the rules off (following only, nothing to change), and with the
// automatic control off altogether (the same idle time and switching with nothing following it). After the
// first figure the usage sampling is stopped, so that its 30-second refresh does not blur the others. The
// program's main window stays in the tray. The switching is done by a separate process, so only this
// program's own work is counted. Each figure is the median of three runs. Run it in a private X session
// (bench/run-foreground-bench.sh).
#include "BenchSupport.h"
#include "app/MainWindow.h"
#include "app/runtime/AppRuntime.h"
#include "platform/PlatformServices.h"
#include "platform/linux/x11/X11ForegroundWindow.h"
#include "state/AppState.h"
#include "ui/widgets/AppTheme.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using BenchSupport::cpuMilliseconds;
using BenchSupport::runFor;

// A window of another program; the tool prints the window's id once it is mapped.
struct Program {
    QProcess process;
    quint32 window = 0;

    bool start(const QString &tool)
    {
        process.start(tool, {QStringLiteral("window")});
        if (!process.waitForStarted(5000) || !process.waitForReadyRead(5000)) {
            return false;
        }
        window = process.readLine().trimmed().toUInt();
        return window != 0;
    }
    ~Program()
    {
        process.closeWriteChannel();
        process.waitForFinished(2000);
    }
};

struct Counters {
    int reports = 0;     // changes the window manager announced
    int ruleChanges = 0; // settings changes (rules applying their colour)
};

// Runs a scenario three times and prints the median, since other work on the machine adds noise.
void measure(const char *label, int seconds, const std::function<void()> &during, const std::function<void()> &after,
             const X11ForegroundWindow *source, Counters &counters)
{
    QList<double> perSecond;
    int queries = 0;
    for (int run = 0; run < 3; ++run) {
        runFor(1000);
        counters = Counters();
        const int queriesBefore = source ? source->serverQueries() : 0;
        if (during) {
            during();
        }
        const double before = cpuMilliseconds();
        runFor(seconds * 1000);
        perSecond.append((cpuMilliseconds() - before) / seconds);
        queries = (source ? source->serverQueries() : 0) - queriesBefore;
        if (after) {
            after();
        }
    }
    std::sort(perSecond.begin(), perSecond.end());
    std::printf("%-38s %.3f ms CPU per second, median of 3 (%.3f..%.3f); last run: %d changes announced, %d server "
                "queries, %d settings changes in %d s\n",
                label, perSecond.at(1), perSecond.first(), perSecond.last(), counters.reports, queries,
                counters.ruleChanges, seconds);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    AppTheme::applyAppStyle(app);
    if (QGuiApplication::platformName() != QLatin1String("xcb") || argc < 2) {
        std::fprintf(stderr, "usage: bench_foreground <x11_client tool>, inside an X session\n");
        return 2;
    }
    QTemporaryDir storeDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, storeDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, storeDir.path());

    // Two programs with different executable names.
    const QString first = QString::fromLocal8Bit(argv[1]);
    const QString second = QDir(storeDir.path()).filePath(QStringLiteral("other_client"));
    if (!QFile::copy(first, second)) {
        std::fprintf(stderr, "bench_foreground: cannot copy the tool\n");
        return 1;
    }
    QFile::setPermissions(second, QFile::ReadOwner | QFile::ExeOwner);
    {
        AppState seed;
        seed.setProtectionEnabled(true);
        seed.setAutoPauseEnabled(true);
        seed.setFullScreenAutoPauseEnabled(true);
        seed.setAppRulesEnabled(true);
        seed.setBreakReminderEnabled(true);
        seed.addAppRule(QStringLiteral("x11_client"), QStringLiteral("Movie"));
        seed.addAppRule(QStringLiteral("other_client"), QStringLiteral("Sleep"));
    }

    auto platform = createPlatformServices();
    const auto *source = dynamic_cast<const X11ForegroundWindow *>(platform->foregroundWindow.get());
    MainWindow window(*platform); // stays in the tray, as after a background start
    Counters counters;
    QObject::connect(platform->foregroundWindow.get(), &ForegroundWindowSource::changed,
                     [&counters] { ++counters.reports; });
    QObject::connect(&window.state(), &AppState::stateChanged, [&counters] { ++counters.ruleChanges; });

    Program a;
    Program b;
    if (!a.start(first) || !b.start(second)) {
        std::fprintf(stderr, "bench_foreground: the other programs did not start\n");
        return 1;
    }
    const int seconds = 10;
    const auto switcher = std::make_shared<QProcess>();
    const auto startSwitching = [&] {
        switcher->start(first, {QStringLiteral("switch"), QString::number(a.window), QString::number(b.window),
                                QStringLiteral("500"), QString::number(seconds + 1)});
        switcher->waitForStarted(5000);
    };

    const auto waitForSwitcher = [&] { switcher->waitForFinished(5000); };

    measure("idle, auto filter on:", seconds, nullptr, nullptr, source, counters);
    // The usage sample every 30 s refreshes the whole window, which falls into some runs and not others; without
    // it the figures show the foreground work alone.
    window.runtime().usageTimer()->stop();
    measure("idle, auto filter on, no sampling:", seconds, nullptr, nullptr, source, counters);
    measure("switching twice a second, rules:", seconds, startSwitching, waitForSwitcher, source, counters);
    window.state().setAppRulesEnabled(false);
    measure("switching twice a second, no rules:", seconds, startSwitching, waitForSwitcher, source, counters);
    // For comparison: nothing follows the foreground (the overlays and the other timers still run).
    window.state().setAutoPauseEnabled(false);
    window.state().setFullScreenAutoPauseEnabled(false);
    measure("idle, auto filter off, no sampling:", seconds, nullptr, nullptr, source, counters);
    measure("switching, auto filter off:", seconds, startSwitching, waitForSwitcher, source, counters);
    return 0;
}
