#pragma once

#include <QList>
#include <QString>
#include <optional>

// One entry of a system event log: when it happened and the Windows event identifier it stands for
// (4800/4801 lock and unlock, 6005/6006 start-up and shutdown, 42/107 sleep and resume).
struct TimedEvent {
    qint64 time = 0; // seconds since the Unix epoch, UTC
    int eventId = 0;

    bool operator==(const TimedEvent &other) const { return time == other.time && eventId == other.eventId; }
};

// The system's own records of lock, unlock, start, stop, sleep and resume.
class EventLogSource {
public:
    virtual ~EventLogSource() = default;

    // The events of one channel ("Security" or "System") that a query of the form
    // "*[System[(EventID=4800 or EventID=4801)]]" selects, in the log's order. Empty when the log cannot be read.
    virtual QList<TimedEvent> queryEventLog(const QString &channel, const QString &query) = 0;

    // The log of the running machine goes on until now (no value). A log copied from another system ended when
    // it was copied: its last record's time, in seconds since the epoch, known once the channels were queried.
    virtual std::optional<qint64> endOfLog() const { return std::nullopt; }

    // Where the events come from, for the log lines ("the systemd journal", a folder).
    virtual QString description() const = 0;
    // Why the last query could tell nothing, for the log line; empty when it could.
    virtual QString problem() const { return {}; }
};
