/*
 * Runs a callback in a forked child and collects its output through a pipe. The child caps its
 * address space at what it already maps plus the allowed extra, turns off core files, runs the
 * work and writes the bytes into the pipe before exiting. The parent reads the pipe against one
 * overall deadline and a size cap, kills the child when either is exceeded, then always reaps it
 * with waitpid. Output is kept only when the child exited with status 0 and nothing was cut off.
 */
#include "usageimport/ChildProcessCall.h"

#include <QElapsedTimer>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child's current address space in bytes, read without allocating (/proc/self/statm counts pages).
rlim_t currentAddressSpace()
{
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // On failure the cap falls back to extraAddressSpace alone.
        return 0;
    }
    char text[64] = {};
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0) {
        return 0;
    }
    // The first field of statm is the total size in pages; strtoull stops at the following space.
    // For example, 5000 pages of 4096 bytes give 20480000 bytes.
    return static_cast<rlim_t>(std::strtoull(text, nullptr, 10)) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        // A pipe write may take fewer bytes than asked, so this loops; EINTR retries, while an
        // error or zero written gives up.
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

[[noreturn]] void runChild(int fd, const std::function<QByteArray()> &work, const ChildProcessCall::Limits &limits)
{
    // For example, 40 MiB mapped at the fork plus the default 256 MiB gives a 296 MiB cap;
    // allocations beyond it fail inside the work.
    const rlim_t cap = currentAddressSpace() + static_cast<rlim_t>(limits.extraAddressSpace);
    const rlimit addressSpace{cap, cap};
    const rlimit noCore{0, 0};
    // Exit status 3 when the limits cannot be set, so the work never runs uncapped; a crash of the
    // child leaves no core file.
    if (::setrlimit(RLIMIT_AS, &addressSpace) != 0 || ::setrlimit(RLIMIT_CORE, &noCore) != 0) {
        ::_exit(3);
    }
    const QByteArray output = work();
    // _exit: no exit handlers, no flushing of the parent's buffers, no leak report of the copied heap.
    ::_exit(writeAll(fd, output.constData(), output.size()) ? 0 : 4);
}

QString describeStatus(int status)
{
    if (WIFSIGNALED(status)) {
        return QStringLiteral("the reader was stopped by signal %1").arg(WTERMSIG(status));
    }
    if (WIFEXITED(status)) {
        return QStringLiteral("the reader failed with status %1 (out of memory or a damaged file)")
            .arg(WEXITSTATUS(status));
    }
    return QStringLiteral("the reader failed");
}

} // namespace

ChildProcessCall::Result ChildProcessCall::run(const std::function<QByteArray()> &work, const Limits &limits)
{
    Result result;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        result.failure =
            QStringLiteral("cannot start the reader: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return result;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        result.failure =
            QStringLiteral("cannot start the reader: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    // The child keeps only the write end; runChild never returns.
    if (child == 0) {
        ::close(fds[0]);
        runChild(fds[1], work, limits);
    }
    ::close(fds[1]);

    QElapsedTimer clock;
    clock.start();
    bool timedOut = false;
    bool tooLarge = false;
    char buffer[65536];
    for (;;) {
        // The deadline counts from the start, so each poll waits only the time left, and retries
        // after EINTR recompute it.
        const qint64 left = limits.timeoutMs - clock.elapsed();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd watch{fds[0], POLLIN, 0};
        const int ready = ::poll(&watch, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the deadline passed; a poll error other than EINTR leaves timedOut false, and
        // the child's status decides.
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break; // end of output: the child closed its end (or died)
        }
        // Checked before appending. With the 64 MiB default, holding 10 bytes under the cap and
        // receiving 65536 more sets tooLarge.
        if (result.output.size() + got > limits.maxOutput) {
            tooLarge = true;
            break;
        }
        result.output.append(buffer, got);
    }
    ::close(fds[0]);
    // Killed first because waitpid would otherwise block on a child that loops.
    if (timedOut || tooLarge) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    // Always reaped, so no zombie is left behind.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        // For example, 60000 ms reads "60 s".
        result.failure = QStringLiteral("the reader took longer than %1 s").arg(limits.timeoutMs / 1000.0);
    } else if (tooLarge) {
        result.failure = QStringLiteral("the reader's output exceeds %1 MiB").arg(limits.maxOutput >> 20);
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.failure = describeStatus(status);
    } else {
        result.finished = true;
    }
    // Partial output is dropped on every failure.
    if (!result.finished) {
        result.output.clear();
    }
    return result;
}
