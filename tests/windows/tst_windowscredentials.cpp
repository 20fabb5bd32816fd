/*
 * Round-trips secrets of several sizes through WindowsCredentialStore's blocking writeNow, readNow
 * and removeNow calls, and checks that its callback-based write and read answer only later, from
 * the event loop. Every test uses the one store member, made with a name prefix, and the key
 * "token"; cleanup removes that key after each test so no secret carries from one test into the
 * next.
 */
#include "platform/windows/WindowsCredentialStore.h"

#include <QtTest>

// The cloud session's tokens in the Credential Manager, of any length.
class TestWindowsCredentials : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { m_store.removeNow(QStringLiteral("token")); }

    // The sizes straddle 2560 bytes, the largest blob one Credential Manager credential holds:
    // 2560 fits exactly, 2561 and 6000 go past it, and 0 checks an empty secret.
    void roundTrip_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("short") << 40;
        QTest::newRow("one full credential") << 2560;
        QTest::newRow("one byte more") << 2561;
        QTest::newRow("a long token") << 6000;
    }

    void roundTrip()
    {
        QFETCH(int, size);
        // The bytes are the letters a to z repeating, so byte 27 is 'b' (27 % 26 = 1); a part
        // stored or read back out of place would fail the comparison.
        QByteArray secret(size, '\0');
        for (int i = 0; i < size; ++i) {
            secret[i] = static_cast<char>('a' + i % 26);
        }
        QCOMPARE(m_store.writeNow(QStringLiteral("token"), secret), SecretStore::Status::Ok);
        QByteArray read;
        QCOMPARE(m_store.readNow(QStringLiteral("token"), read), SecretStore::Status::Ok);
        QCOMPARE(read, secret);
    }

    // A shorter secret leaves no part of a longer one behind.
    void shorterReplacesLonger()
    {
        QCOMPARE(m_store.writeNow(QStringLiteral("token"), QByteArray(7000, 'x')), SecretStore::Status::Ok);
        QCOMPARE(m_store.writeNow(QStringLiteral("token"), QByteArrayLiteral("short")), SecretStore::Status::Ok);
        QByteArray read;
        QCOMPARE(m_store.readNow(QStringLiteral("token"), read), SecretStore::Status::Ok);
        QCOMPARE(read, QByteArrayLiteral("short"));
        QByteArray stale;
        // After the short write the test expects no entry named token#1, so nothing of the
        // 7000-byte value can be read back under it.
        QCOMPARE(m_store.readNow(QStringLiteral("token#1"), stale), SecretStore::Status::NotFound);
    }

    void missingAndRemoved()
    {
        // The output starts non-empty to show that a NotFound read clears it instead of leaving
        // the old contents.
        QByteArray read("left over");
        QCOMPARE(m_store.readNow(QStringLiteral("token"), read), SecretStore::Status::NotFound);
        QVERIFY(read.isEmpty());
        QCOMPARE(m_store.writeNow(QStringLiteral("token"), QByteArray(3000, 'y')), SecretStore::Status::Ok);
        QCOMPARE(m_store.removeNow(QStringLiteral("token")), SecretStore::Status::Ok);
        QCOMPARE(m_store.readNow(QStringLiteral("token"), read), SecretStore::Status::NotFound);
        // Removing what is not there is fine.
        QCOMPARE(m_store.removeNow(QStringLiteral("token")), SecretStore::Status::Ok);
    }

    // Answers come from the event loop, never inside the call.
    void answersFromTheEventLoop()
    {
        bool written = false;
        m_store.write(QStringLiteral("token"), QByteArrayLiteral("abc"),
                      [&written](SecretStore::Status status) { written = status == SecretStore::Status::Ok; });
        // Checked right after the call, the callback must not have run yet; QTRY_VERIFY then spins
        // the event loop until it has.
        QVERIFY(!written);
        QTRY_VERIFY(written);
        QByteArray read;
        bool answered = false;
        m_store.read(QStringLiteral("token"), [&](SecretStore::Status status, const QByteArray &secret) {
            answered = status == SecretStore::Status::Ok;
            read = secret;
        });
        QVERIFY(!answered);
        QTRY_VERIFY(answered);
        QCOMPARE(read, QByteArrayLiteral("abc"));
    }

private:
    WindowsCredentialStore m_store{QStringLiteral("GlarewellTest/")};
};

QTEST_MAIN(TestWindowsCredentials)
#include "tst_windowscredentials.moc"
