/*
 * Reads an event's creation time and identifier from its XML with two regular expressions rather
 * than an XML parser, and lists the identifiers a query names. The patterns are static, so they
 * are built once and shared by every call.
 */
#include "platform/EventLogXml.h"

#include <QDateTime>
#include <QRegularExpression>

namespace EventLogXml {

std::optional<TimedEvent> parseEvent(const QString &xml)
{
    // The backreference \1 makes the closing quote match the opening one, so both SystemTime='...'
    // and SystemTime="..." are read.
    static const QRegularExpression timePattern(QStringLiteral("SystemTime\\s*=\\s*(['\"])([^'\"]+)\\1"));
    static const QRegularExpression idPattern(QStringLiteral("<EventID(?:\\s[^>]*)?>\\s*(\\d+)\\s*</EventID>"));
    const QRegularExpressionMatch timeMatch = timePattern.match(xml);
    const QRegularExpressionMatch idMatch = idPattern.match(xml);
    if (!timeMatch.hasMatch() || !idMatch.hasMatch()) {
        return std::nullopt;
    }
    // Fractions and the zone suffix are dropped: the time is always UTC and whole seconds are enough.
    const QString text = timeMatch.captured(2).left(19);
    const QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    bool idOk = false;
    const int id = idMatch.captured(1).toInt(&idOk);
    if (!time.isValid() || !idOk) {
        return std::nullopt;
    }
    // The parsed fields are rebuilt as a UTC time, so the seconds stored do not shift with the
    // local time zone.
    return TimedEvent{QDateTime(time.date(), time.time(), Qt::UTC).toSecsSinceEpoch(), id};
}

QList<int> queriedEventIds(const QString &query)
{
    static const QRegularExpression idPattern(QStringLiteral("EventID\\s*=\\s*(\\d+)"));
    QList<int> ids;
    QRegularExpressionMatchIterator it = idPattern.globalMatch(query);
    while (it.hasNext()) {
        bool ok = false;
        const int id = it.next().captured(1).toInt(&ok);
        // A repeated identifier keeps only its first place; the order follows the query text.
        if (ok && !ids.contains(id)) {
            ids.append(id);
        }
    }
    return ids;
}

} // namespace EventLogXml
