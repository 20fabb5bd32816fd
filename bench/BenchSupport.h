#pragma once

#include <QEventLoop>
#include <QTimer>
#include <sys/resource.h>

// What the benchmarks measure with: this process's CPU time, and a wait that keeps the event loop running.
namespace BenchSupport {

// User and system CPU time of this process so far, in milliseconds.
inline double cpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &tv) { return tv.tv_sec * 1000.0 + tv.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Runs the event loop for the given wall time.
inline void runFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace BenchSupport
