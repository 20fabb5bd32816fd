#pragma once

#include "state/UsageDayRecord.h"

#include <QList>
#include <QString>
#include <map>

// A period of use, in seconds since the Unix epoch.
struct UsageInterval {
    qint64 start = 0;
    qint64 end = 0;

    bool operator==(const UsageInterval &other) const { return start == other.start && end == other.end; }
};

// What the intervals add up to on one local calendar day.
struct UsageDayTotals {
    qint64 screenSeconds = 0;
    qint64 nightSeconds = 0; // before 06:00 or from 22:00 on
    qint64 longestSeconds = 0;
    int sessions = 0; // interval pieces on that day
};

// Day totals by local day key "yyyy-MM-dd", in date order.
using UsageTotals = std::map<QString, UsageDayTotals>;

// Imported days never hold more than this per field (16 hours).
constexpr qint64 kImportedDayCapSeconds = 57600;

// Joins intervals that overlap or touch, so that time covered by several at once counts once. The result is
// sorted by start and holds no empty interval.
QList<UsageInterval> mergeOverlappingIntervals(QList<UsageInterval> intervals);

// Collects intervals and merges them as they come, in batches, so that memory is bounded by the merged pieces
// rather than by the number of intervals added (merging is associative: the result is the same).
class IntervalMerger {
public:
    void add(const UsageInterval &interval);
    // Everything added so far, merged.
    QList<UsageInterval> merged() const { return mergeOverlappingIntervals(m_intervals); }

private:
    static constexpr qsizetype kBatch = 65536;
    QList<UsageInterval> m_intervals;
    qsizetype m_mergedCount = 0; // the first intervals are already merged
};

// Adds [start, end) to the totals, split at local midnights: each day it touches gets one piece and one session.
void addUsageInterval(UsageTotals &totals, qint64 start, qint64 end);

// One imported record per day except today (which is tracked live), oldest first, each field capped at 16 hours.
QList<UsageDayRecord> recordsFromTotals(const UsageTotals &totals, const QString &todayKey);
