#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QVariantList>

// One day of the Reports page: its score and screen time, from this computer's history or from the cloud.
struct ReportDay {
    // Local: tracked by this computer; Estimated: this computer's, estimated from system records.
    enum class Source { Local, Estimated, Cloud };
    QDate date;
    int score = 0;
    int minutes = 0;
    Source source = Source::Local;

    bool operator==(const ReportDay &other) const
    {
        return date == other.date && score == other.score && minutes == other.minutes && source == other.source;
    }
};

namespace ReportDays {

constexpr int kDays = 30;

// The days of the last 30 (today and the 29 before it), oldest first. Cloud rows ("day_id", "score",
// "screen_on_millis") outside that range or with an unreadable date are left out; scores are clamped to 0..100
// and screen time is counted in whole minutes. Local days (index 0 = 29 days ago) count when their score is
// above 0 and win over a cloud row of the same date; `localEstimated` marks the ones estimated from system records.
QList<ReportDay> merge(const QVariantList &cloudReports, const QList<int> &localScores, const QList<int> &localMinutes,
                       const QDate &today, const QList<bool> &localEstimated = {});

// The days as CSV: a header line "date,score,screen_minutes,source", then one line per day with the ISO date
// and the source "local", "estimated" or "cloud". Lines end in CR LF, as the format asks.
QByteArray toCsv(const QList<ReportDay> &days);

} // namespace ReportDays
