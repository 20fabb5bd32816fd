#include "app/SingleInstance.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Later starts hand one word to the running copy: "activate" shows it, "quit" ends it, anything else is ignored.
class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // An endpoint of this test's own, away from a program running in the same session.
        QVERIFY(m_runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        QVERIFY(SingleInstance::endpoint().startsWith(m_runtime.path()));
    }

    void messages_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("activations");
        QTest::addColumn<int>("quits");
        QTest::newRow("activate") << "activate" << 1 << 0;
        QTest::newRow("activate with blanks") << "  activate\n" << 1 << 0;
        QTest::newRow("background start") << "background" << 0 << 0;
        QTest::newRow("quit") << "quit" << 0 << 1;
        QTest::newRow("quit with blanks") << "quit\r\n" << 0 << 1;
        QTest::newRow("longer word") << "quitting" << 0 << 0;
        QTest::newRow("upper case") << "QUIT" << 0 << 0;
        QTest::newRow("nothing") << "" << 0 << 0;
    }

    void messages()
    {
        QFETCH(QString, message);
        QFETCH(int, activations);
        QFETCH(int, quits);
        SingleInstance instance;
        QVERIFY(instance.listen());
        QSignalSpy activated(&instance, &SingleInstance::activateRequested);
        QSignalSpy quit(&instance, &SingleInstance::quitRequested);
        // The sender blocks; the answer is read from this event loop afterwards.
        QVERIFY(SingleInstance::forward(message));
        QTest::qWait(200);
        QCOMPARE(activated.size(), activations);
        QCOMPARE(quit.size(), quits);
    }

    void nobodyToForwardTo() { QVERIFY(!SingleInstance::forward(QStringLiteral("activate"))); }

    // The installer waits for the running copy to end: an answering instance keeps it waiting until the time is
    // up; once the instance has gone (or when none ran) the wait ends at once.
    void waitUntilGone()
    {
        QVERIFY(SingleInstance::waitUntilGone(0));
        auto instance = std::make_unique<SingleInstance>();
        QVERIFY(instance->listen());
        // The system accepts connections for a listening endpoint even while this thread waits.
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!SingleInstance::waitUntilGone(400));
        QVERIFY(clock.elapsed() >= 400);
        instance.reset();
        clock.restart();
        QVERIFY(SingleInstance::waitUntilGone(5000));
        QVERIFY(clock.elapsed() < 1000);
    }

private:
    QTemporaryDir m_runtime;
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
