#pragma once

#include "platform/EventLogSource.h"
#include "usageimport/ChildProcessCall.h"

#include <QByteArray>
#include <QString>

// Windows event logs exported or copied as files: "System.evtx" and "Security.evtx" in one folder (either may
// be missing). Each record the query selects is rendered to event XML and read like the Windows event log
// API's XML, so both sources agree to the second. The files are read in a child process (ChildProcessCall).
class EvtxFileLog final : public EventLogSource {
public:
    explicit EvtxFileLog(const QString &folder);

    // Whether the folder holds at least one of the two files.
    static bool folderHasLogs(const QString &folder);

    // The child reader's caps (memory, time, output).
    void setLimits(const ChildProcessCall::Limits &limits);

    QList<TimedEvent> queryEventLog(const QString &channel, const QString &query) override;
    // The latest record of the files queried so far, whatever its identifier.
    std::optional<qint64> endOfLog() const override { return m_lastRecord; }
    QString description() const override { return m_folder; }

private:
    // What the child does: the file's open error, its last record's time and the event XML of the wanted records.
    static QByteArray readRecords(const QByteArray &path, const QList<int> &wanted);

    QString m_folder;
    ChildProcessCall::Limits m_limits;
    std::optional<qint64> m_lastRecord;
};
