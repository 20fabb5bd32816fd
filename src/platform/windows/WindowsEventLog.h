#pragma once

#include "platform/EventLogSource.h"

// The running system's event log through the Windows Event Log API: a channel query, its events rendered as XML and
// read by EventLogXml.
class WindowsEventLog final : public EventLogSource {
public:
    QList<TimedEvent> queryEventLog(const QString &channel, const QString &query) override;
    QString description() const override { return QStringLiteral("the Windows event log"); }
    QString problem() const override { return m_problem; }

private:
    QString m_problem;
};
