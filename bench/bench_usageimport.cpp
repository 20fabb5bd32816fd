// Prints what the start-up import of earlier usage costs: the whole AppState load with the real usage database
// copy in the snapshot folder, its parts (the whole-file check, the table scan), the estimate from the real
// System log, the interval pipeline (merge, split into days, records) on 3,000,000 synthetic rows, and the
// whole read of a synthetic database grown from the real one to 3,000,000 timeline rows (about 1 GB; written
// to a temporary folder and removed). Time is the median of the runs; memory is the growth of the peak resident
// set over the phase (Linux: the peak is reset before each phase).
//
// bench_usageimport [runs] [SRUDB.dat] [System.evtx]

#include "state/AppState.h"
#include "state/Clock.h"
#include "usageimport/EseFileCheck.h"
#include "usageimport/EventLogEstimate.h"
#include "usageimport/EvtxFileLog.h"
#include "usageimport/SrumDatabase.h"
#include "usageimport/UsageImport.h"
#include "usageimport/UsageIntervals.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <cstring>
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

constexpr qsizetype kPage = 4096;

quint32 xorChecksum(const char *page, quint32 number)
{
    quint32 value = number;
    for (qsizetype offset = 8; offset < kPage; offset += 4) {
        value ^= qFromLittleEndian<quint32>(page + offset);
    }
    return value;
}

char *pageAt(QByteArray &file, quint32 number)
{
    return file.data() + qsizetype(number + 1) * kPage;
}

// A branch page of the timeline table whose entries (an empty key and a child page number each) point at
// the given children.
void writeBranch(char *page, quint32 objectId, quint32 flags, const QList<quint32> &children)
{
    std::memset(page, 0, kPage);
    qToLittleEndian<quint32>(objectId, page + 24);
    qToLittleEndian<quint16>(quint16(children.size() + 1), page + 34);
    qToLittleEndian<quint32>(flags, page + 36);
    // Tag 0: the page's own empty header.
    qToLittleEndian<quint16>(0, page + kPage - 4);
    qToLittleEndian<quint16>(0, page + kPage - 2);
    for (qsizetype i = 0; i < children.size(); ++i) {
        const qsizetype offset = i * 6;
        qToLittleEndian<quint16>(0, page + 40 + offset); // key size
        qToLittleEndian<quint32>(children.at(i), page + 40 + offset + 2);
        qToLittleEndian<quint16>(6, page + kPage - 4 * (i + 2));
        qToLittleEndian<quint16>(quint16(offset), page + kPage - 4 * (i + 2) + 2);
    }
}

// The real database with its timeline table grown to `rows` rows: copies of one of its leaf pages, each row
// moved to its own time over 120 days, under a new tree of branch pages. Valid for this program's reader and
// checks; the database library is not meant to read it.
QByteArray grownDatabase(const QByteArray &sample, qint64 rows)
{
    constexpr quint32 kTimelineObject = 12;
    constexpr quint32 kTimelineRoot = 47;
    constexpr quint32 kTemplateLeaf = 279;
    QByteArray file = sample;
    const quint32 firstNew = quint32(file.size() / kPage) - 1;
    const char *leafTemplate = sample.constData() + qsizetype(kTemplateLeaf + 1) * kPage;
    // Where each row's time stamp sits in the template: after the entry's key prefix and key, the record header
    // and the first column (4 bytes).
    QList<qsizetype> stampOffsets;
    const int tags = qFromLittleEndian<quint16>(leafTemplate + 34);
    for (int tag = 1; tag < tags; ++tag) {
        const quint16 field = qFromLittleEndian<quint16>(leafTemplate + kPage - 4 * (tag + 1) + 2);
        qsizetype position = 40 + (field & 0x1fff) + ((field >> 13) & 0x4 ? 2 : 0);
        position += 2 + qFromLittleEndian<quint16>(leafTemplate + position);
        stampOffsets.append(position + 4 + 4);
    }
    const qint64 leaves = (rows + stampOffsets.size() - 1) / stampOffsets.size();
    file.resize(file.size() + leaves * kPage);
    const double firstDay = 46037.0; // 2026-01-15 as an OLE date; rows step back from there
    qint64 row = 0;
    for (qint64 leaf = 0; leaf < leaves; ++leaf) {
        const quint32 number = firstNew + quint32(leaf);
        char *page = pageAt(file, number);
        std::memcpy(page, leafTemplate, kPage);
        qToLittleEndian<quint32>(leaf == 0 ? 0 : number - 1, page + 16);
        qToLittleEndian<quint32>(leaf + 1 == leaves ? 0 : number + 1, page + 20);
        for (const qsizetype offset : stampOffsets) {
            const double stamp = firstDay - 120.0 * double(row++) / double(rows);
            qToLittleEndian(stamp, page + offset);
        }
        qToLittleEndian(xorChecksum(page, number), page);
    }
    // Branch levels above the leaves until the children fit in the root page.
    QList<quint32> level;
    for (qint64 leaf = 0; leaf < leaves; ++leaf) {
        level.append(firstNew + quint32(leaf));
    }
    constexpr qsizetype kFanOut = 400;
    while (level.size() > kFanOut) {
        QList<quint32> parents;
        for (qsizetype first = 0; first < level.size(); first += kFanOut) {
            const quint32 number = quint32(file.size() / kPage) - 1;
            file.resize(file.size() + kPage);
            writeBranch(pageAt(file, number), kTimelineObject, 0xa804, level.mid(first, kFanOut));
            qToLittleEndian(xorChecksum(pageAt(file, number), number), pageAt(file, number));
            parents.append(number);
        }
        level = parents;
    }
    char *root = pageAt(file, kTimelineRoot);
    writeBranch(root, kTimelineObject, 0xa805, level);
    qToLittleEndian(xorChecksum(root, kTimelineRoot), root);
    return file;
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
            AppState state(nullptr, &clock, UsageImporter::backfill({snapshot, nullptr}));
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

    if (!srum.isEmpty()) {
        constexpr qint64 kGrownRows = 3000000;
        QTemporaryDir dir;
        const QString grown = dir.filePath(QStringLiteral("SRUDB.dat"));
        {
            QFile sampleFile(srum);
            sampleFile.open(QIODevice::ReadOnly);
            QFile out(grown);
            out.open(QIODevice::WriteOnly);
            out.write(grownDatabase(sampleFile.readAll(), kGrownRows));
        }
        std::printf("synthetic database: %lld timeline rows, %lld bytes\n", kGrownRows, QFileInfo(grown).size());
        SrumScan scan;
        measure("  check and table scan (readSrumDatabase)", std::max(1, runs / 5),
                [&] { scan = readSrumDatabase(grown, clock.now()); });
        std::printf("  rows scanned: %lld, days: %lld%s\n", scan.rowsScanned, qint64(scan.records.size()),
                    scan.readable ? "" : qPrintable(QStringLiteral(", unreadable: ") + scan.error));
        measure("  whole-file check alone", std::max(1, runs / 5), [&] { EseFileCheck::problemWith(grown); });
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
