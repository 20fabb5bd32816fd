// Prints what the start-up import of earlier usage costs: the whole AppState load with the real usage database
// copy in the snapshot folder, its parts (the whole-file check, the table scan), the estimate from the real
// System log, and the interval pipeline (merge, split into days, records) on 3,000,000 synthetic rows, the most
// a table is read for. Time is the median of the runs; memory is the growth of the peak resident set over the
// phase (Linux: the peak is reset before each phase).
//
// bench_usageimport [runs] [SRUDB.dat] [System.evtx]

#include "state/AppState.h"
#include "state/Clock.h"
#include "usageimport/EseFileCheck.h"
#include "usageimport/EventLogEstimate.h"
#include "usageimport/EvtxFileLog.h"
#include "usageimport/SrumDatabase.h"
#include "usageimport/UsageIntervals.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLongLong();
        }
    }
    return -1;
}

void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) {
        refs.write("5");
    }
}

// Runs the phase `runs` times and prints the median and fastest time and the peak memory it added.
void measure(const char *name, int runs, const std::function<void()> &phase)
{
    resetPeak();
    const qint64 before = statusKiB("VmRSS:");
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        phase();
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    const qint64 peak = statusKiB("VmHWM:");
    std::printf("%-58s median %9.2f ms  min %9.2f ms  peak +%6.1f MiB\n", name, times.at(times.size() / 2),
                times.first(), double(peak - before) / 1024.0);
}

QString sampleDefault(const char *name)
{
    for (const char *folder :
         {GLAREWELL_SOURCE_DIR "/../shared/testdata", GLAREWELL_SOURCE_DIR "/../../shared/testdata"}) {
        const QString path = QDir(QString::fromUtf8(folder)).filePath(QString::fromLatin1(name));
        if (QFile::exists(path)) {
            return path;
        }
    }
    return {};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 15;
    const QString srum =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : sampleDefault("srum-win10-aptsimulator-SRUDB.dat");
    const QString systemLog = argc > 3 ? QString::fromLocal8Bit(argv[3]) : sampleDefault("evtx-system-sample.evtx");
    qSetMessagePattern(QStringLiteral("  log: %{message}"));
    ManualClock clock(QDateTime(QDate(2026, 1, 15), QTime(12, 0)));

    if (!srum.isEmpty()) {
        std::printf("usage database copy: %s (%lld bytes)\n", qPrintable(srum), QFileInfo(srum).size());
        QTemporaryDir store;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
        QTemporaryDir empty;
        const auto load = [&](const QString &snapshot) {
            // A fresh store each time, so the copy is new to it and really read.
            QSettings(QStringLiteral("Brookvane"), QStringLiteral("GlarewellWindows")).clear();
            QSettings(QStringLiteral("Brookvane"), QStringLiteral("GlarewellWindows"))
                .setValue("usageBackfilled", true);
            AppState state(nullptr, &clock, {snapshot, nullptr});
            if (!snapshot.startsWith(empty.path()) && state.trackedUsageDays() != 1) {
                std::printf("unexpected: %d days imported\n", state.trackedUsageDays());
            }
        };
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        measure("AppState load, no snapshot (baseline)", runs,
                [&] { load(QDir(empty.path()).filePath(QStringLiteral("SRUDB.dat"))); });
        measure("AppState load importing the copy", runs, [&] { load(srum); });
        qInstallMessageHandler(nullptr);
        measure("  whole-file check", runs, [&] { EseFileCheck::problemWith(srum); });
        qint64 rows = 0;
        measure("  check and table scan (readSrumDatabase)", runs,
                [&] { rows = readSrumDatabase(srum, clock.now()).rowsScanned; });
        std::printf("  rows scanned: %lld\n", rows);
    }

    if (!systemLog.isEmpty()) {
        QTemporaryDir folder;
        QFile::copy(systemLog, folder.filePath(QStringLiteral("System.evtx")));
        std::printf("System log copy: %s (%lld bytes)\n", qPrintable(systemLog), QFileInfo(systemLog).size());
        const QDateTime inLogTime(QDate(2017, 7, 24), QTime(12, 0));
        int days = 0;
        measure("estimate from the System log (.evtx)", runs, [&] {
            EvtxFileLog log(folder.path());
            days = int(estimateUsageFromEventLog(log, inLogTime, 90).records.size());
        });
        std::printf("  days estimated: %d\n", days);
    }

    // 3,000,000 rows: 50 applications, each row a span of up to an hour, spread over 120 days.
    constexpr int kRows = 3000000;
    const qint64 start = QDateTime(QDate(2025, 9, 1), QTime(0, 0)).toSecsSinceEpoch();
    int records = 0;
    measure("3,000,000 synthetic rows: merge, split into days, records", std::max(1, runs / 5), [&] {
        quint32 seed = 42;
        IntervalMerger merger;
        for (int row = 0; row < kRows; ++row) {
            seed = seed * 1664525u + 1013904223u;
            const qint64 end = start + qint64(row) * 120 * 86400 / kRows + (seed >> 20) % 600;
            merger.add({end - qint64((seed >> 4) % 3600) - 1, end});
        }
        UsageTotals totals;
        for (const UsageInterval &interval : merger.merged()) {
            addUsageInterval(totals, interval.start, interval.end);
        }
        records = int(recordsFromTotals(totals, clock.todayKey()).size());
    });
    std::printf("  day records: %d\n", records);
    return 0;
}
