// The whole-file check of a usage database copy, on the file exactly as given.
#include "FuzzSupport.h"
#include "usageimport/EseFileCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    const QString path = FuzzSupport::writeScratchFile(QStringLiteral("check.dat"), FuzzSupport::bytes(data, size));
    if (!path.isEmpty()) {
        (void)EseFileCheck::problemWith(path);
    }
    return 0;
}
