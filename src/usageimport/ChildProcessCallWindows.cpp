#include "usageimport/ChildProcessCall.h"

// Windows has no fork: the work runs in the program itself, without the caps. (A separate reader process is the way
// to cap it there.)
ChildProcessCall::Result ChildProcessCall::run(const std::function<QByteArray()> &work, const Limits &limits)
{
    Result result;
    result.output = work();
    result.finished = result.output.size() <= limits.maxOutput;
    if (!result.finished) {
        result.output.clear();
        result.failure = QStringLiteral("the reader's output exceeds %1 MiB").arg(limits.maxOutput >> 20);
    }
    return result;
}
