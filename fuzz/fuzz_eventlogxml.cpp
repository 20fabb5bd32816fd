// The event XML reader and the query's identifiers, on the same text.
#include "FuzzSupport.h"
#include "platform/EventLogXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)EventLogXml::parseEvent(text);
    (void)EventLogXml::queriedEventIds(text);
    return 0;
}
