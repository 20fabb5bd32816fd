#pragma once

#include "platform/EventLogSource.h"

#include <QStringList>

// The systemd journal as an event log: each boot gives a start (6005) at its first entry and, unless it is the
// boot still running, a shutdown (6006) at its last; systemd's sleep records give 42 and 107; logind's records
// of this user's sessions starting and ending give 4801 and 4800 (logind records no lock screen, so a login
// counts as an unlock and a logout as a lock).
class LinuxJournalEventLog final : public EventLogSource {
public:
    // Every journal of this machine the user may read.
    LinuxJournalEventLog() = default;
    // The given journal files only.
    explicit LinuxJournalEventLog(const QStringList &files) : m_files(files) {}

    QList<TimedEvent> queryEventLog(const QString &channel, const QString &query) override;
    QString description() const override;

private:
    QStringList m_files;
};
