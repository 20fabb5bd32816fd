#include "state/PauseTimes.h"

#include <QTimeZone>

QDateTime PauseTimes::nextMorning(const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    QDateTime morning(local.date(), QTime(kMorningHour, 0), Qt::LocalTime);
    if (morning <= local) {
        morning = QDateTime(local.date().addDays(1), QTime(kMorningHour, 0), Qt::LocalTime);
    }
    return morning;
}

QString PauseTimes::toStored(const QDateTime &end)
{
    return end.isValid() ? end.toUTC().toString(Qt::ISODate) : QString();
}

QDateTime PauseTimes::fromStored(const QString &stored)
{
    if (stored.isEmpty()) {
        return {};
    }
    QDateTime end = QDateTime::fromString(stored, Qt::ISODate);
    // A text without a zone was not written by the program: it is read as UTC like everything it writes.
    if (end.isValid() && end.timeSpec() == Qt::LocalTime) {
        end.setTimeZone(QTimeZone::utc());
    }
    return end;
}

bool PauseTimes::holds(const QString &stored, const QDateTime &now)
{
    const QDateTime end = fromStored(stored);
    return end.isValid() && end > now && now.secsTo(end) <= kLongestPauseSeconds;
}
