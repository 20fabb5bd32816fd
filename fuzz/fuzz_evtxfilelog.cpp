// An exported event log: the bytes become the folder's System.evtx (its Security.evtx missing, as a folder may have
// it), read through libevtx into event XML and estimated into days as the import does. The reader's child process
// gets less memory and time than libFuzzer's own limits, so that what the child runs into is its cap, not a finding
// of the parent.
#include "FuzzSupport.h"
#include "usageimport/EventLogEstimate.h"
#include "usageimport/EvtxFileLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    const QByteArray content = FuzzSupport::bytes(data, size);
    if (FuzzSupport::writeScratchFile(QStringLiteral("System.evtx"), content).isEmpty()) {
        return 0;
    }
    EvtxFileLog log(FuzzSupport::scratch().path());
    ChildProcessCall::Limits limits;
    limits.extraAddressSpace = qint64(200) << 20;
    limits.timeoutMs = 800;
    log.setLimits(limits);
    (void)estimateUsageFromEventLog(log, QDateTime(QDate(2017, 8, 1), QTime(12, 0), Qt::UTC),
                                    EventLogEstimate::kLookBackDays);
    return 0;
}
