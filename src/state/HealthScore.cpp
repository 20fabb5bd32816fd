/*
 * Turns daily usage records into a 0 to 100 eye health score, a status label, per-day scores and
 * chart series. forEachInWindow picks the records whose ISO date falls in a window that ends
 * today. usageWindow sums those records into averages and ratios. score() combines these with
 * curve penalties, a break term, a trend check and live bonuses. dayScore applies the same curves
 * to a single record, without the session-length or trend terms.
 */
#include "state/HealthScore.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Calls visit(index, record) for every record inside the window, index counted from its first day.
void forEachInWindow(const QList<UsageDayRecord> &records, const QDate &today, int days,
                     const std::function<void(int, const UsageDayRecord &)> &visit)
{
    if (days <= 0 || !today.isValid()) {
        return;
    }
    // The window ends today and includes it: with days = 7, first is six days earlier, so the
    // indices run from 0 to 6 and today is 6.
    const QDate first = today.addDays(1 - days);
    for (const UsageDayRecord &record : records) {
        // Records whose date does not parse as ISO, or that fall outside the window, are skipped.
        // Two records with the same date are both visited.
        const QDate date = QDate::fromString(record.date, Qt::ISODate);
        if (date.isValid() && date >= first && date <= today) {
            visit(static_cast<int>(first.daysTo(date)), record);
        }
    }
}

// Full marks up to 2.5 hours a day, then 5 points per further hour, never below 72.
double baseForHours(double hours)
{
    // Example: 4.5 hours gives 92 - 5 * 2 = 82. The floor of 72 is reached at 6.5 hours.
    return hours <= 2.5 ? 92.0 : std::max(72.0, 92.0 - 5.0 * (hours - 2.5));
}

// The night, longest-session and session-length deductions: each grows with how far the value goes past its
// limit, up to a cap.
double nightPenalty(double nightHours)
{
    const double excess = nightHours - 0.5;
    // Example: 1 night hour costs 8 * 0.5 = 4 points. The cap of 10 is reached at 1.75 hours.
    return excess > 0.0 ? std::min(10.0, 8.0 * excess) : 0.0;
}

double longestSessionPenalty(double longestMinutes)
{
    const double excess = longestMinutes - 45.0;
    // One point per 5 minutes past 45: a 70-minute session costs 5, and the cap is reached at 95
    // minutes.
    return excess > 0.0 ? std::min(10.0, excess / 5.0) : 0.0;
}

double sessionLengthPenalty(double minutesPerSession)
{
    const double excess = minutesPerSession - 20.0;
    // A quarter point per minute past 20: 30 minutes per session costs 2.5, and the cap of 5 is
    // reached at 40.
    return excess > 0.0 ? std::min(5.0, 0.25 * excess) : 0.0;
}

// Rewards breaks after long sessions; without any long session, some screen time still earns the bonus.
double breakTerm(qint64 sessionsOver20, double ratio, double hours)
{
    // The ratio is breaks per long session: 3 breaks after 4 long sessions give 0.75, which earns
    // 5. Below 0.25 the term turns into a 5-point deduction.
    if (sessionsOver20 > 0) {
        if (ratio >= 0.8) {
            return 10.0;
        }
        if (ratio >= 0.5) {
            return 5.0;
        }
        if (ratio >= 0.25) {
            return 2.0;
        }
        return -5.0;
    }
    return hours > 0.0 ? 5.0 : 0.0;
}

int roundAndClamp(double value)
{
    // std::round rounds halves away from zero, so 84.5 becomes 85 before the clamp to 0..100.
    return static_cast<int>(std::clamp(std::round(value), 0.0, 100.0));
}

int toInt(qint64 value)
{
    // Saturates instead of wrapping when a 64-bit sum leaves the int range.
    return static_cast<int>(
        std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

UsageWindowStats HealthScore::usageWindow(const QList<UsageDayRecord> &records, const QDate &today, int days)
{
    qint64 count = 0;
    qint64 screen = 0;
    qint64 night = 0;
    qint64 longest = 0;
    // Starts at the lowest value so that the first record replaces it. It is read only when at
    // least one record was visited.
    qint64 maxLongest = std::numeric_limits<qint64>::min();
    qint64 sessions = 0;
    qint64 over20 = 0;
    qint64 breaks = 0;
    forEachInWindow(records, today, days, [&](int, const UsageDayRecord &record) {
        ++count;
        screen += record.screenSeconds;
        night += record.nightSeconds;
        longest += record.longestSessionSeconds;
        maxLongest = std::max<qint64>(maxLongest, record.longestSessionSeconds);
        sessions += record.sessionCount;
        over20 += record.sessionsOver20;
        breaks += record.breaksAfter20;
    });

    UsageWindowStats stats;
    // An empty window returns the stats as default-constructed; score() treats a days count of
    // zero as no usage.
    if (count == 0) {
        return stats;
    }
    const double n = static_cast<double>(count);
    stats.days = toInt(count);
    stats.avgScreenMinutes = static_cast<double>(screen) / 60.0 / n;
    stats.avgNightMinutes = static_cast<double>(night) / 60.0 / n;
    stats.avgLongestSessionMinutes = static_cast<double>(longest) / 60.0 / n;
    stats.maxLongestSessionMinutes = static_cast<double>(maxLongest) / 60.0;
    // Both ratios come from window totals, not from an average of daily ratios: 600 screen minutes
    // over 20 sessions give 30 minutes per session.
    stats.minutesPerSession = sessions > 0 ? static_cast<double>(screen) / 60.0 / static_cast<double>(sessions) : 0.0;
    stats.breakRatio = over20 > 0 ? static_cast<double>(breaks) / static_cast<double>(over20) : 0.0;
    stats.sessionsOver20 = toInt(over20);
    return stats;
}

int HealthScore::score(const QList<UsageDayRecord> &records, const QDate &today, const LiveFactors &live)
{
    // The longest-session penalty below uses the window's maximum session, not its average.
    const UsageWindowStats window = usageWindow(records, today, kWindowDays);
    double score = 86.0; // neutral start while nothing has been recorded
    if (window.days > 0) {
        const double hours = window.avgScreenMinutes / 60.0;
        score = baseForHours(hours);
        score -= nightPenalty(window.avgNightMinutes / 60.0);
        score -= longestSessionPenalty(window.maxLongestSessionMinutes);
        score -= sessionLengthPenalty(window.minutesPerSession);
        score += breakTerm(window.sessionsOver20, window.breakRatio, hours);

        const UsageWindowStats recent = usageWindow(records, today, kTrendDays);
        if (recent.days > 0) {
            // A positive value means the recent days average less screen time than the whole
            // window. For example, a window average of 180 minutes and a recent average of 140
            // give 40, worth +5. A rise of 30 minutes or more costs 5.
            const double falling = window.avgScreenMinutes - recent.avgScreenMinutes;
            if (falling >= 30.0) {
                score += 5.0;
            } else if (falling <= -30.0) {
                score -= 5.0;
            }
        }
    }
    // Live bonuses apply even with an empty window: 86, plus 10 for five exercises, plus 4 for the
    // three switches, gives exactly 100.
    score += 2.0 * std::clamp(live.exercisesCompletedToday, 0, 5); // at most 10 points
    score += live.protectionEnabled ? 2.0 : 0.0;
    score += live.breakReminderEnabled ? 1.0 : 0.0;
    score += live.relaxEyesReminderEnabled ? 1.0 : 0.0;
    return roundAndClamp(score);
}

QString HealthScore::status(int score)
{
    // The thresholds are inclusive: 80 is Good, 55 to 79 is Fair and anything below 55 is Needs
    // Attention.
    if (score >= 80) {
        return QCoreApplication::translate("HealthScore", "Good");
    }
    if (score >= 55) {
        return QCoreApplication::translate("HealthScore", "Fair");
    }
    return QCoreApplication::translate("HealthScore", "Needs Attention");
}

int HealthScore::dayScore(const UsageDayRecord &record)
{
    // Uses the same curves as score() but on one record, with no session-length penalty, no trend
    // and no live bonuses. The longest session is penalised directly in minutes.
    const double hours = record.screenSeconds / 3600.0;
    double score = baseForHours(hours);
    score -= nightPenalty(record.nightSeconds / 3600.0);
    score -= longestSessionPenalty(record.longestSessionSeconds / 60.0);
    score += breakTerm(
        record.sessionsOver20,
        record.sessionsOver20 > 0 ? static_cast<double>(record.breaksAfter20) / record.sessionsOver20 : 0.0, hours);
    return roundAndClamp(score);
}

QList<int> HealthScore::dailyScores(const QList<UsageDayRecord> &records, const QDate &today, int days)
{
    // Days with no record keep the 0 filled in here, and a non-positive days count yields an empty
    // list. The two series below follow the same pattern.
    QList<int> series(std::max(0, days), 0);
    forEachInWindow(records, today, days,
                    [&](int index, const UsageDayRecord &record) { series[index] = dayScore(record); });
    return series;
}

QList<bool> HealthScore::dailyEstimated(const QList<UsageDayRecord> &records, const QDate &today, int days)
{
    QList<bool> series(std::max(0, days), false);
    forEachInWindow(records, today, days,
                    [&](int index, const UsageDayRecord &record) { series[index] = record.imported; });
    return series;
}

QList<int> HealthScore::dailyScreenMinutes(const QList<UsageDayRecord> &records, const QDate &today, int days)
{
    QList<int> series(std::max(0, days), 0);
    forEachInWindow(records, today, days,
                    [&](int index, const UsageDayRecord &record) { series[index] = record.screenSeconds / 60; });
    return series;
}
