#include "usageimport/EventLogEstimate.h"

#include <algorithm>

namespace EventLogEstimate {

namespace {

enum class Role { Start, End, Other };

Role roleOf(int eventId)
{
    switch (eventId) {
    case 4801: // unlocked
    case 6005: // event log started: the system started
    case 107:  // resumed from sleep
        return Role::Start;
    case 4800: // locked
    case 6006: // event log stopped: the system shut down
    case 42:   // entering sleep
        return Role::End;
    default:
        return Role::Other;
    }
}

} // namespace

QList<UsageInterval> usageIntervals(QList<TimedEvent> events, qint64 windowStart, qint64 openEnd)
{
    std::stable_sort(events.begin(), events.end(),
                     [](const TimedEvent &a, const TimedEvent &b) { return a.time < b.time; });
    QList<UsageInterval> intervals;
    bool isOpen = false;
    qint64 openedAt = 0;
    for (const TimedEvent &event : events) {
        switch (roleOf(event.eventId)) {
        case Role::Start:
            if (!isOpen) {
                isOpen = true; // the earliest start of a period wins
                openedAt = event.time;
            }
            break;
        case Role::End:
            if (isOpen && event.time > openedAt) {
                intervals.append({std::max(windowStart, openedAt), std::min(event.time, openEnd)});
                isOpen = false;
            }
            break;
        case Role::Other:
            break;
        }
    }
    if (isOpen && openedAt < openEnd) {
        intervals.append({std::max(windowStart, openedAt), openEnd});
    }
    // Nothing was in use before the window or after the end (a clock set back, a copy read with a wrong date).
    intervals.erase(std::remove_if(intervals.begin(), intervals.end(),
                                   [](const UsageInterval &interval) { return interval.end <= interval.start; }),
                    intervals.end());
    return intervals;
}

} // namespace EventLogEstimate

EventLogEstimateResult estimateUsageFromEventLog(EventLogSource &log, const QDateTime &now, int days)
{
    using namespace EventLogEstimate;
    const qint64 nowSeconds = now.toSecsSinceEpoch();
    const qint64 windowStart = nowSeconds - static_cast<qint64>(days) * 86400;

    QList<TimedEvent> events = log.queryEventLog(kSecurityChannel, kSecurityQuery);
    events += log.queryEventLog(kSystemChannel, kSystemQuery);
    // A copied log stops where it was copied: whatever was open then is not stretched to today.
    const std::optional<qint64> endOfLog = log.endOfLog();
    const qint64 openEnd = endOfLog ? std::min(*endOfLog, nowSeconds) : nowSeconds;

    UsageTotals totals;
    for (const UsageInterval &interval : usageIntervals(events, windowStart, openEnd)) {
        addUsageInterval(totals, interval.start, interval.end);
    }
    EventLogEstimateResult result;
    result.eventCount = static_cast<int>(events.size());
    result.records = recordsFromTotals(totals, now.date().toString(Qt::ISODate));
    return result;
}
