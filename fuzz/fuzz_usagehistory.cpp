// The stored usage history text: read, written back and read again, then merged into another history.
#include "FuzzSupport.h"
#include "state/UsageHistory.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    bool readable = false;
    UsageHistory history = UsageHistory::fromJson(FuzzSupport::bytes(data, size), &readable);
    // Whatever was read is written back in a form that reads back to the same records.
    const UsageHistory again = UsageHistory::fromJson(history.toJson());
    if (again.size() != history.size()) {
        std::abort();
    }
    UsageHistory merged;
    merged.mergeImported(history.records());
    for (const UsageDayRecord &record : history.records()) {
        merged.archive(record);
    }
    if (merged.size() > UsageHistory::kMaxRecords) {
        std::abort();
    }
    return 0;
}
