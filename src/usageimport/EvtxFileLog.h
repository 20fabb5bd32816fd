#pragma once

#include "platform/EventLogSource.h"

#include <QString>

// Windows event logs exported or copied as files: "System.evtx" and "Security.evtx" in one folder (either may
// be missing). Each record the query selects is rendered to event XML and read like the Windows event log
// API's XML, so both sources agree to the second.
class EvtxFileLog final : public EventLogSource {
public:
    explicit EvtxFileLog(const QString &folder);

    // Whether the folder holds at least one of the two files.
    static bool folderHasLogs(const QString &folder);

    QList<TimedEvent> queryEventLog(const QString &channel, const QString &query) override;
    // The latest record of the files queried so far, whatever its identifier.
    std::optional<qint64> endOfLog() const override { return m_lastRecord; }
    QString description() const override { return m_folder; }

private:
    QString m_folder;
    std::optional<qint64> m_lastRecord;
};
