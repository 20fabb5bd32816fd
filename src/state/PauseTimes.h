#pragma once

#include <QDateTime>
#include <QString>

// The end of a pause the user asks for, and how it is kept in the settings: an instant in UTC written in ISO 8601,
// so that a change of the time zone or of daylight saving time does not move it.
class PauseTimes {
public:
    // The local hour at which "until tomorrow" ends.
    static constexpr int kMorningHour = 6;
    // No pause the program offers is longer (a day, and a daylight-saving hour to spare). A stored end further
    // away was not written by the program now or the clock went back: it does not hold, so protection cannot be
    // switched off for good by a pause.
    static constexpr qint64 kLongestPauseSeconds = 26 * 3600;

    // The next local 06:00 after now (today's when it is still night, otherwise tomorrow's).
    static QDateTime nextMorning(const QDateTime &now);
    // The stored text for an end; an invalid end gives the empty text (no pause).
    static QString toStored(const QDateTime &end);
    // The end a stored text names; invalid for the empty text or anything unreadable.
    static QDateTime fromStored(const QString &stored);
    // Whether the stored pause still holds at now (and is not further away than the longest pause).
    static bool holds(const QString &stored, const QDateTime &now);
};
