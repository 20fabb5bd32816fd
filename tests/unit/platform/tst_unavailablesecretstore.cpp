/*
 * Checks the secret store that Unavailable::fillMissing puts into an empty PlatformServices. It
 * must report itself unavailable, and each of read, write and remove must answer exactly once,
 * with Status Unavailable and no secret, and only after the call has returned. A second test
 * destroys the store before the event loop runs and expects the pending answer to be dropped.
 */
#include "platform/UnavailableServices.h"

#include <QtTest>

// The stand-in keyring of systems without one: it says so at once, and answers every call like a store that is
// not there, later, from the event loop.
class TestUnavailableSecretStore : public QObject {
    Q_OBJECT

private slots:
    void answersUnavailable_data()
    {
        QTest::addColumn<QString>("call");
        QTest::newRow("read") << "read";
        QTest::newRow("write") << "write";
        QTest::newRow("remove") << "remove";
    }
    void answersUnavailable()
    {
        QFETCH(QString, call);
        PlatformServices services;
        Unavailable::fillMissing(services);
        QVERIFY(services.secrets);
        SecretStore &store = *services.secrets;
        QVERIFY(!store.isAvailable());

        // The captures start at values the answer has to overwrite, Ok and a non-empty secret, so
        // a missing or wrong answer fails the checks below.
        int calls = 0;
        SecretStore::Status status = SecretStore::Status::Ok;
        QByteArray secret = "untouched";
        if (call == QLatin1String("read")) {
            store.read(QStringLiteral("token"), [&](SecretStore::Status answer, const QByteArray &value) {
                ++calls;
                status = answer;
                secret = value;
            });
        } else {
            const auto onDone = [&](SecretStore::Status answer) {
                ++calls;
                status = answer;
                secret.clear();
            };
            if (call == QLatin1String("write")) {
                store.write(QStringLiteral("token"), "secret", onDone);
            } else {
                store.remove(QStringLiteral("token"), onDone);
            }
        }
        // Zero calls straight after the request proves the answer is deferred rather than given
        // inside the call; QTRY_COMPARE then runs the event loop until it arrives.
        QCOMPARE(calls, 0);
        QTRY_COMPARE(calls, 1);
        QCOMPARE(int(status), int(SecretStore::Status::Unavailable));
        QVERIFY(secret.isEmpty());
        // Waiting longer catches a second, duplicate answer.
        QTest::qWait(50);
        QCOMPARE(calls, 1);
    }

    // Answers are dropped with the store, as a real store's are.
    void noAnswerAfterDestruction()
    {
        int calls = 0;
        {
            Unavailable::Secrets store;
            store.read(QStringLiteral("token"), [&calls](SecretStore::Status, const QByteArray &) { ++calls; });
        }
        QTest::qWait(50);
        QCOMPARE(calls, 0);
    }
};

QTEST_GUILESS_MAIN(TestUnavailableSecretStore)
#include "tst_unavailablesecretstore.moc"
