#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Runs a piece of work in a forked child process with a cap on the memory it may map, a deadline and a cap on what
// it may send back. For third-party readers of files the program does not control: a damaged file that makes such a
// library allocate gigabytes or loop for ever ends the child, never the program.
// The work runs in a copy of the process that has only the calling thread: it may allocate and call plain libraries,
// but must not touch Qt's event loop, logging or anything another thread might have held locked.
class ChildProcessCall {
public:
    struct Limits {
        // Address space the child may add to what it had at the fork.
        qint64 extraAddressSpace = qint64(256) << 20;
        int timeoutMs = 60000;
        qint64 maxOutput = qint64(64) << 20;
    };

    struct Result {
        bool finished = false; // the child ran to its end and its whole output arrived
        QByteArray output;
        QString failure; // why not, for the log
    };

    static Result run(const std::function<QByteArray()> &work, const Limits &limits);
};
