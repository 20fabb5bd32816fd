#pragma once

#include "state/AppState.h"
#include "state/UsageDayRecord.h"
#include "state/UsageHistory.h"

#include <QFileInfo>
#include <QList>
#include <QString>

class Clock;
class EventLogSource;

// Where earlier usage is imported from.
struct UsageImportSources {
    // The copy of the system usage database; empty for the usual place (defaultSnapshotPath()).
    QString snapshotPath;
    // The running system's event log; none when null. "System.evtx" or "Security.evtx" beside the snapshot
    // are read instead when present.
    EventLogSource *eventLog = nullptr;
};

// Seeds the usage history with days from before the program ran: an estimate from the event log, and the
// days recorded in a copy of the Windows system resource usage database (SRUM). Results and failures go to the
// log with the "SRUM snapshot:" prefix (the estimate's with "Event log estimate:").
class UsageImporter {
public:
    UsageImporter(const Clock &clock, const UsageImportSources &sources);

    // What a start imports into the settings' history: once per store the event-log estimate, then the
    // snapshot whenever a new copy is there.
    static AppState::UsageBackfill backfill(const UsageImportSources &sources);

    // "Glarewell/usage-snapshot/SRUDB.dat" in the folder named by the environment variable ProgramData, or in
    // the user's data folder ($XDG_DATA_HOME, usually ~/.local/share) when that is unset or empty. Empty when
    // neither is known.
    static QString defaultSnapshotPath();
    QString snapshotPath() const;
    // Size and modification time ("bytes:seconds since the epoch"): a new copy changes it.
    static QString snapshotStamp(const QFileInfo &file);

    // Days estimated from the last 90 days of the event log (today excluded).
    QList<UsageDayRecord> estimateFromEventLog() const;

    struct SnapshotImport {
        QList<UsageDayRecord> records; // empty: nothing to merge and no stamp to store
        QString stamp;
    };
    // Reads the snapshot unless its stamp equals storedStamp. A missing or tiny file is passed over silently;
    // an unreadable or damaged one, or one without usable rows, is logged and yields nothing.
    SnapshotImport importSnapshot(const QString &storedStamp) const;

private:
    const Clock &m_clock;
    UsageImportSources m_sources;
};
