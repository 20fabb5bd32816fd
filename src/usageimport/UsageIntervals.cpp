/*
 * Turns usage intervals into per-day records. Intervals are sorted and joined so that overlapping
 * time counts once, and IntervalMerger repeats this in batches while intervals stream in.
 * addUsageInterval cuts each interval at local midnights and adds each piece to its day's totals.
 * recordsFromTotals then turns those totals, minus today, into capped imported records. Day keys
 * and midnights all use the local time zone.
 */
#include "usageimport/UsageIntervals.h"

#include <QDateTime>
#include <algorithm>

namespace {

// Night covers the first six hours after local midnight and the two hours from 22:00, in seconds.
constexpr qint64 kNightEndsAfterMidnight = 6 * 3600;
constexpr qint64 kNightStartsAfterMidnight = 22 * 3600;

qint64 localMidnight(const QDate &date)
{
    return QDateTime(date, QTime(0, 0)).toSecsSinceEpoch();
}

int capped(qint64 seconds)
{
    return static_cast<int>(std::min(seconds, kImportedDayCapSeconds));
}

} // namespace

QList<UsageInterval> mergeOverlappingIntervals(QList<UsageInterval> intervals)
{
    std::sort(intervals.begin(), intervals.end(), [](const UsageInterval &a, const UsageInterval &b) {
        // Sorting by start, then end, makes one pass enough: each interval can only overlap the
        // last merged piece or else start a new one.
        return a.start < b.start || (a.start == b.start && a.end < b.end);
    });
    QList<UsageInterval> merged;
    for (const UsageInterval &interval : intervals) {
        // Empty and reversed intervals are dropped here, after the sort, so they never extend a
        // merged piece.
        if (interval.end <= interval.start) {
            continue;
        }
        // Touching counts as overlapping: [0,10) followed by [10,20) becomes [0,20).
        if (!merged.isEmpty() && interval.start <= merged.last().end) {
            merged.last().end = std::max(merged.last().end, interval.end);
        } else {
            merged.append(interval);
        }
    }
    return merged;
}

void IntervalMerger::add(const UsageInterval &interval)
{
    m_intervals.append(interval);
    // A merge runs only once kBatch new intervals have piled up beyond the last merged count, so
    // the cost of sorting is spread over many additions.
    if (m_intervals.size() >= m_mergedCount + kBatch) {
        m_intervals = mergeOverlappingIntervals(m_intervals);
        m_mergedCount = m_intervals.size();
    }
}

void addUsageInterval(UsageTotals &totals, qint64 start, qint64 end)
{
    while (start < end) {
        const QDate day = QDateTime::fromSecsSinceEpoch(start).date();
        const qint64 midnight = localMidnight(day);
        // Always moves on, even where a time-zone change makes the next midnight odd.
        const qint64 nextMidnight = std::max(localMidnight(day.addDays(1)), start + 1);
        const qint64 pieceEnd = std::min(end, nextMidnight);
        const qint64 length = pieceEnd - start;

        UsageDayTotals &totalsOfDay = totals[day.toString(Qt::ISODate)];
        totalsOfDay.screenSeconds += length;
        totalsOfDay.sessions += 1;
        totalsOfDay.longestSeconds = std::max(totalsOfDay.longestSeconds, length);
        // Example: a piece from 05:00 to 07:00 gives earlyNight = 06:00 − 05:00 = 1 h; a piece
        // from 21:00 to 23:00 gives lateNight = 23:00 − 22:00 = 1 h; a piece that starts after
        // 22:00 counts whole.
        const qint64 earlyNight = std::max<qint64>(0, std::min(pieceEnd, midnight + kNightEndsAfterMidnight) - start);
        const qint64 lateStart = midnight + kNightStartsAfterMidnight;
        const qint64 lateNight = start < lateStart ? std::max<qint64>(0, pieceEnd - lateStart) : length;
        totalsOfDay.nightSeconds += earlyNight + lateNight;

        start = pieceEnd;
    }
}

QList<UsageDayRecord> recordsFromTotals(const UsageTotals &totals, const QString &todayKey)
{
    QList<UsageDayRecord> records;
    for (const auto &[day, dayTotals] : totals) {
        if (day == todayKey) {
            continue;
        }
        UsageDayRecord record;
        record.date = day;
        record.screenSeconds = capped(dayTotals.screenSeconds);
        record.nightSeconds = capped(dayTotals.nightSeconds);
        record.longestSessionSeconds = capped(dayTotals.longestSeconds);
        // The intervals carry no break information, so these counts stay zero.
        record.sessionsOver20 = 0;
        record.breaksAfter20 = 0;
        record.sessionCount = dayTotals.sessions;
        record.imported = true;
        records.append(record);
    }
    return records;
}
