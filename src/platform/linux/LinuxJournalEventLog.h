#pragma once

#include "platform/EventLogSource.h"

#include <QStringList>

// The systemd journal as an event log of the periods a person was at the screen, each an unlock (4801) and a
// lock (4800) on the Security channel. The machine being on is no evidence of use: a period needs entries the
// user's own programs wrote (they log as they are used). It starts at a login, a resume or a boot's first entry
// (or at the user's first entry after a silence) and ends at a logout, a sleep, a boot's last entry, or at the
// user's last entry before more than 30 minutes of silence. A boot without entries of the user's has none.
class LinuxJournalEventLog final : public EventLogSource {
public:
    // Every journal of this machine the user may read.
    LinuxJournalEventLog() = default;
    // The given journal files only.
    explicit LinuxJournalEventLog(const QStringList &files) : m_files(files) {}

    QList<TimedEvent> queryEventLog(const QString &channel, const QString &query) override;
    QString description() const override;
    QString problem() const override { return m_problem; }
    // The time the estimate is made at (seconds since the epoch); the clock's by default. Tests that read a journal
    // from long ago set it.
    void setNow(qint64 seconds) { m_now = seconds; }

private:
    QList<TimedEvent> periodsOfUse();

    QStringList m_files;
    QString m_problem;
    qint64 m_now = 0; // 0: the clock's time
};
