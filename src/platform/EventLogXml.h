#pragma once

#include "platform/EventLogSource.h"

#include <QList>
#include <QString>
#include <optional>

// The one reading of event XML, shared by every source that renders events the way the Windows event log does
// (the Windows event log API and exported .evtx files).
namespace EventLogXml {

// The event's creation time (to the second, UTC) and identifier. Attributes on the identifier element
// (<EventID Qualifiers='16384'>6005</EventID>) and either quote character are accepted. No value when either
// is missing or unreadable.
std::optional<TimedEvent> parseEvent(const QString &xml);

// The identifiers a query of the form "*[System[(EventID=6005 or EventID=42)]]" selects.
QList<int> queriedEventIds(const QString &query);

} // namespace EventLogXml
