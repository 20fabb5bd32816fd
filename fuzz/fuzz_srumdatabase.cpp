// The usage database import as the program runs it (the whole-file check, then the tables through the database
// library and the page reader), on a mutated copy whose checksums the harness brought up to date first.
#include "EseRepair.h"
#include "FuzzSupport.h"
#include "usageimport/SrumDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    const QString path =
        FuzzSupport::writeScratchFile(QStringLiteral("srum.dat"), EseRepair::repaired(FuzzSupport::bytes(data, size)));
    if (!path.isEmpty()) {
        // The sample's day, so that its rows lie in the window the import reads.
        (void)readSrumDatabase(path, QDateTime(QDate(2022, 3, 12), QTime(12, 0), Qt::UTC), 100000);
    }
    return 0;
}
