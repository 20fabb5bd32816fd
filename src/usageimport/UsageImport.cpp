/*
 * Finds the sources of earlier usage and turns them into day records for AppState. The snapshot
 * path comes from the sources or else from ProgramData or the generic data folder. The event-log
 * estimate reads copied .evtx files beside the snapshot in preference to the configured live log.
 * The snapshot is read only when its size-and-time stamp differs from the stored one. backfill
 * wraps both steps in a closure that builds an importer around the state's own clock: it runs the
 * estimate only while the state is not yet marked backfilled, then offers the snapshot together
 * with its stamp.
 */
#include "usageimport/UsageImport.h"

#include "state/Clock.h"
#include "usageimport/EventLogEstimate.h"
#include "usageimport/EvtxFileLog.h"
#include "usageimport/SrumDatabase.h"

#include <QDir>
#include <QStandardPaths>
#include <QtDebug>
#include <algorithm>

namespace {

const QString kSnapshotRelativePath = QStringLiteral("Glarewell/usage-snapshot/SRUDB.dat");
// Smaller files cannot hold a database (two header pages and a root page).
constexpr qint64 kSmallestSnapshot = 4096;

} // namespace

UsageImporter::UsageImporter(const Clock &clock, const UsageImportSources &sources) : m_clock(clock), m_sources(sources)
{}

QString UsageImporter::defaultSnapshotPath()
{
    // ProgramData is normally set on Windows; elsewhere the generic data location stands in, and
    // an empty base gives an empty path, which importSnapshot treats as no snapshot.
    QString base = qEnvironmentVariable("ProgramData");
    if (base.isEmpty()) {
        base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    }
    return base.isEmpty() ? QString() : QDir(base).filePath(kSnapshotRelativePath);
}

QString UsageImporter::snapshotPath() const
{
    return m_sources.snapshotPath.isEmpty() ? defaultSnapshotPath() : m_sources.snapshotPath;
}

QString UsageImporter::snapshotStamp(const QFileInfo &file)
{
    // Example: a 5242880-byte file last modified at 1700000000 seconds gives "5242880:1700000000";
    // a copy with the same size and time counts as unchanged.
    return QStringLiteral("%1:%2").arg(file.size()).arg(file.lastModified().toSecsSinceEpoch());
}

QList<UsageDayRecord> UsageImporter::estimateFromEventLog() const
{
    const QString path = snapshotPath();
    const QString folder = path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
    // Logs copied from Windows beside the snapshot describe that machine's past better than this system's own.
    EvtxFileLog files(folder);
    // The copied logs win whenever the snapshot folder holds any; otherwise the configured log is
    // used, and when that is null nothing is estimated.
    EventLogSource *log = !folder.isEmpty() && EvtxFileLog::folderHasLogs(folder) ? &files : m_sources.eventLog;
    if (!log) {
        return {};
    }
    const EventLogEstimateResult estimate =
        estimateUsageFromEventLog(*log, m_clock.now(), EventLogEstimate::kLookBackDays);
    QString line = QStringLiteral("Event log estimate: read %1 events from %2 and estimated %3 days")
                       .arg(estimate.eventCount)
                       .arg(log->description())
                       .arg(estimate.records.size());
    if (const QString problem = log->problem(); !problem.isEmpty()) {
        line += QStringLiteral(" (%1)").arg(problem);
    }
    qInfo().noquote() << line;
    return estimate.records;
}

UsageImporter::SnapshotImport UsageImporter::importSnapshot(const QString &storedStamp) const
{
    const QString path = snapshotPath();
    if (path.isEmpty()) {
        return {};
    }
    const QFileInfo file(path);
    if (!file.isFile()) {
        return {};
    }
    const QString stamp = snapshotStamp(file);
    // Comparing the stamp first skips an unchanged copy without opening it, and the size floor
    // passes over files too small to be a database; both return quietly.
    if (stamp == storedStamp || file.size() < kSmallestSnapshot) {
        return {};
    }
    // Opening the file once on its own lets a permission problem be logged as "cannot open", apart
    // from a file the database reader rejects.
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "SRUM snapshot: cannot open" << path;
        return {};
    }
    probe.close();

    const SrumScan scan = readSrumDatabase(path, m_clock.now());
    if (!scan.readable) {
        qWarning().noquote() << "SRUM snapshot: cannot read" << path << "-" << scan.error;
        return {};
    }
    if (scan.records.isEmpty()) {
        qWarning().noquote() << "SRUM snapshot: no usable usage found in" << path;
        return {};
    }
    qInfo().noquote() << "SRUM snapshot: scanned" << scan.rowsScanned << "rows and rebuilt" << scan.records.size()
                      << "days from" << path;
    // Every early return above leaves both fields empty; only a scan that yields days pairs its
    // records with the new stamp.
    return {scan.records, stamp};
}

AppState::UsageBackfill UsageImporter::backfill(const UsageImportSources &sources)
{
    return [sources](AppState &state) {
        const UsageImporter importer(state.clock(), sources);
        // The flag is set before the estimate runs, so an estimate that yields no days is not
        // attempted again on later starts.
        if (!state.usageBackfilled()) {
            state.markUsageBackfilled();
            state.mergeImportedUsage(importer.estimateFromEventLog());
        }
        const SnapshotImport snapshot = importer.importSnapshot(state.usageSnapshotStamp());
        // This runs on every call; importSnapshot itself returns nothing when the stored stamp
        // still matches the file.
        state.mergeImportedUsage(snapshot.records, snapshot.stamp);
    };
}
