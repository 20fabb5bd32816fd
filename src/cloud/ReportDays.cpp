/*
 * Builds the Reports page's list of the last 30 days by merging cloud report rows with this
 * computer's per-day history, and writes such a list out as CSV. merge keys every day by date in a
 * QMap: cloud rows go in first, then local days replace any cloud row of the same date, and the
 * map hands the values back in ascending date order. toCsv writes the list in the order it is
 * given and turns each Source into its text through sourceName.
 */
#include "cloud/ReportDays.h"

#include <QMap>
#include <QVariantMap>
#include <algorithm>
#include <limits>

namespace ReportDays {

namespace {

// Cloud leaves the switch and falls through to the final return, so every path returns text, and
// any value outside the enum is also written as "cloud".
QByteArray sourceName(ReportDay::Source source)
{
    switch (source) {
    case ReportDay::Source::Local:
        return "local";
    case ReportDay::Source::Estimated:
        return "estimated";
    case ReportDay::Source::Cloud:
        break;
    }
    return "cloud";
}

} // namespace

QList<ReportDay> merge(const QVariantList &cloudReports, const QList<int> &localScores, const QList<int> &localMinutes,
                       const QDate &today, const QList<bool> &localEstimated)
{
    // Index 0 of the local lists is this day: with kDays 30 it is today minus 29 days, so the
    // window holds exactly 30 dates, both ends included.
    const QDate firstDay = today.addDays(-(kDays - 1));
    QMap<QDate, ReportDay> days;
    for (const QVariant &entry : cloudReports) {
        const QVariantMap report = entry.toMap();
        const QDate date = QDate::fromString(report.value(QStringLiteral("day_id")).toString(), Qt::ISODate);
        // Bounds are inclusive. When two cloud rows share a date, the later one in the list
        // replaces the earlier, because QMap::insert overwrites.
        if (!date.isValid() || date < firstDay || date > today) {
            continue;
        }
        const qint64 millis = report.value(QStringLiteral("screen_on_millis")).toLongLong();
        ReportDay day;
        day.date = date;
        // A score of 140 becomes 100 and one of -3 becomes 0. A missing score reads as 0.
        day.score = std::clamp(report.value(QStringLiteral("score")).toInt(), 0, 100);
        // A malformed row may carry any number; it must not overflow.
        day.minutes =
            millis < 60000 ? 0 : static_cast<int>(std::min<qint64>(millis / 60000, std::numeric_limits<int>::max()));
        day.source = ReportDay::Source::Cloud;
        days.insert(date, day);
    }
    // When the two lists differ in length, the extra entries of the longer one are ignored.
    const qsizetype count = std::min(localScores.size(), localMinutes.size());
    for (qsizetype i = 0; i < count; ++i) {
        // A score of 0 or below marks a day with no local data, so any cloud row for that date
        // stays. Local scores are taken as they are, without clamping.
        if (localScores.at(i) <= 0) {
            continue;
        }
        ReportDay day;
        day.date = firstDay.addDays(i);
        day.score = localScores.at(i);
        day.minutes = localMinutes.at(i);
        // A shorter or empty localEstimated list makes the remaining days Local.
        day.source = localEstimated.value(i, false) ? ReportDay::Source::Estimated : ReportDay::Source::Local;
        days.insert(day.date, day);
    }
    // QMap iterates by ascending key, so the list runs oldest first. Days without any row are
    // simply absent.
    return days.values();
}

QByteArray toCsv(const QList<ReportDay> &days)
{
    QByteArray csv("date,score,screen_minutes,source\r\n");
    for (const ReportDay &day : days) {
        csv += day.date.toString(Qt::ISODate).toLatin1() + ',' + QByteArray::number(day.score) + ',' +
               QByteArray::number(day.minutes) + ',' + sourceName(day.source) + "\r\n";
    }
    return csv;
}

} // namespace ReportDays
