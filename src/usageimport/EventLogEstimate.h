#pragma once

#include "platform/EventLogSource.h"
#include "state/UsageDayRecord.h"
#include "usageimport/UsageIntervals.h"

#include <QDateTime>
#include <QList>

// Periods in which the computer was in use, estimated from lock/unlock, start/stop and sleep/resume events.
namespace EventLogEstimate {

// What the event queries ask for, channel by channel.
inline const QString kSecurityChannel = QStringLiteral("Security");
inline const QString kSecurityQuery = QStringLiteral("*[System[(EventID=4800 or EventID=4801)]]");
inline const QString kSystemChannel = QStringLiteral("System");
inline const QString kSystemQuery =
    QStringLiteral("*[System[(EventID=6005 or EventID=6006 or EventID=42 or EventID=107)]]");

// How far back the estimate looks.
constexpr int kLookBackDays = 90;

// Walks the events in time order: a start of use (4801, 6005, 107) opens a period unless one is open, a later
// end of use (4800, 6006, 42) closes it. A period still open after the last event runs to openEnd. Periods are
// cut to lie between windowStart and openEnd (empty ones are dropped); other identifiers are ignored.
QList<UsageInterval> usageIntervals(QList<TimedEvent> events, qint64 windowStart, qint64 openEnd);

} // namespace EventLogEstimate

struct EventLogEstimateResult {
    QList<UsageDayRecord> records;
    int eventCount = 0;
};

// Reads both channels of the log and turns the periods of the last `days` days into imported day records
// (today excluded). A period still open at the end runs to now for the live log and to the log's last record
// for a copied one.
EventLogEstimateResult estimateUsageFromEventLog(EventLogSource &log, const QDateTime &now, int days);
