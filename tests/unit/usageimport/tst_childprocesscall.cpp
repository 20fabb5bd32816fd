#include "usageimport/ChildProcessCall.h"

#include <QtTest>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using Work = std::function<QByteArray()>;
Q_DECLARE_METATYPE(Work)

namespace {

// Allocates and touches a gigabyte: more than the child may map.
QByteArray allocateGigabyte()
{
    const size_t size = size_t(1) << 30;
    void *block = std::malloc(size);
    if (!block) {
        ::_exit(9); // what a reader does when it cannot go on
    }
    std::memset(block, 1, size);
    return QByteArrayLiteral("allocated");
}

} // namespace

// Third-party readers run in a capped child: its output comes back whole, and whatever goes wrong in it ends only
// the child.
class TestChildProcessCall : public QObject {
    Q_OBJECT

private slots:
    void outcomes_data()
    {
        QTest::addColumn<Work>("work");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("failure");

        QTest::newRow("output") << Work([] { return QByteArrayLiteral("records"); }) << true
                                << QByteArrayLiteral("records") << QString();
        QTest::newRow("no output") << Work([] { return QByteArray(); }) << true << QByteArray() << QString();
        // Larger than a pipe holds at once: the parent reads while the child writes.
        QTest::newRow("large output") << Work([] { return QByteArray(3 << 20, 'x'); }) << true
                                      << QByteArray(3 << 20, 'x') << QString();
        QTest::newRow("over the memory cap")
            << Work(allocateGigabyte) << false << QByteArray() << QStringLiteral("the reader failed with status");
        QTest::newRow("hangs") << Work([] {
            std::this_thread::sleep_for(std::chrono::seconds(20));
            return QByteArrayLiteral("late");
        }) << false << QByteArray()
                               << QStringLiteral("the reader took longer than 0.5 s");
        QTest::newRow("crashes") << Work([]() -> QByteArray {
            std::signal(SIGABRT, SIG_DFL);
            std::abort();
        }) << false << QByteArray()
                                 << QStringLiteral("the reader");
        QTest::newRow("output over its cap") << Work([] { return QByteArray(5 << 20, 'x'); }) << false << QByteArray()
                                             << QStringLiteral("the reader's output exceeds 4 MiB");
        QTest::newRow("exit status") << Work([]() -> QByteArray { ::_exit(7); }) << false << QByteArray()
                                     << QStringLiteral("the reader failed with status 7");
    }

    void outcomes()
    {
        QFETCH(Work, work);
        QFETCH(bool, finished);
        QFETCH(QByteArray, output);
        QFETCH(QString, failure);
        ChildProcessCall::Limits limits;
        limits.extraAddressSpace = qint64(256) << 20;
        limits.timeoutMs = 500;
        limits.maxOutput = qint64(4) << 20;
        QElapsedTimer clock;
        clock.start();
        const ChildProcessCall::Result result = ChildProcessCall::run(work, limits);
        QCOMPARE(result.finished, finished);
        QCOMPARE(result.output, output);
        if (failure.isEmpty()) {
            QVERIFY(result.failure.isEmpty());
        } else {
            QVERIFY2(result.failure.startsWith(failure), qPrintable(result.failure));
        }
        // A hung child is killed at the deadline, not waited for.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    }

    // The parent's memory is not touched by the child's: what the child changes stays in the child.
    void childChangesStayInTheChild()
    {
        static int value = 1;
        const ChildProcessCall::Result result = ChildProcessCall::run(
            [] {
                value = 2;
                return QByteArray::number(value);
            },
            ChildProcessCall::Limits());
        QVERIFY(result.finished);
        QCOMPARE(result.output, QByteArrayLiteral("2"));
        QCOMPARE(value, 1);
    }

    // No child is left behind, whatever happened to it.
    void noChildLeftBehind()
    {
        ChildProcessCall::Limits limits;
        limits.timeoutMs = 200;
        (void)ChildProcessCall::run(
            [] {
                std::this_thread::sleep_for(std::chrono::seconds(20));
                return QByteArray();
            },
            limits);
        (void)ChildProcessCall::run([] { return QByteArrayLiteral("done"); }, limits);
        QCOMPARE(::waitpid(-1, nullptr, WNOHANG), -1);
        QCOMPARE(errno, ECHILD);
    }
};

QTEST_GUILESS_MAIN(TestChildProcessCall)
#include "tst_childprocesscall.moc"
