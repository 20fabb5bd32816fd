/*
 * Tests the break password: AppState keeps only a salted SHA-256 digest of it under
 * relaxPasswordHash, in lower-case hex, and verifyRelaxPassword hashes a candidate the same way
 * and compares it with the stored text. saltedDigest rebuilds the digest inside the test; it is
 * first checked against fixed digests, so the long password needs no fixed value. Other tests
 * cover exact matching, setting the same password twice, clearing, and digests edited by hand in
 * the store.
 */
#include "RecordingAppState.h"
#include "TempStore.h"
#include "state/AppState.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QtTest>

namespace {

// SHA-256 of the salt followed by the password, computed outside the program with sha256sum.
const QString kSecretDigest = QStringLiteral("5e649c19f7c04944ce914fa579ebfba46fa327ed0821d192687773005617c9e6");
const QString kSaltOnlyDigest = QStringLiteral("7dcb6dba504975e55368cfd724efe1e3bb7ec83cf4e6a2bf4e15f7a60b8d96b8");
const QString kNonAsciiDigest = QStringLiteral("fd1098779e75f8c7c5d51bc8ff57c79308a44af0b0da8890c4e425a7ec7ec1f6");
const QString kNonAsciiPassword = QString::fromUtf8("P\u00e4ssw\u00f6rd\u20ac");

// The salt prefix comes before the password's UTF-8 bytes; toHex gives lower-case digits, the form
// AppState must store.
QString saltedDigest(const QString &password)
{
    const QByteArray input = QByteArray("KappaTwelveBreakSalt::") + password.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(input, QCryptographicHash::Sha256).toHex());
}

} // namespace

class TestBreakPassword : public QObject {
    Q_OBJECT

private slots:
    void freshStoreAcceptsNoCandidate_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::newRow("empty") << QString();
        QTest::newRow("text") << QStringLiteral("secret");
        // The stored form itself is not a password.
        QTest::newRow("digest of empty") << kSaltOnlyDigest;
    }

    void freshStoreAcceptsNoCandidate()
    {
        QFETCH(QString, candidate);
        TempStore store;
        AppState state;
        // A fresh store holds no digest, and with none no candidate passes, not even empty text,
        // whose digest is kSaltOnlyDigest.
        QVERIFY(!state.hasRelaxPassword());
        QVERIFY(state.relaxPasswordHash().isEmpty());
        QVERIFY(!state.verifyRelaxPassword(candidate));
    }

    void storedDigestIsSaltedSha256InLowerHex_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("digest");
        QTest::newRow("ascii") << QStringLiteral("secret") << kSecretDigest;
        // An empty password still hashes, to the digest of the salt alone, so it can be set like
        // any other.
        QTest::newRow("empty") << QString() << kSaltOnlyDigest;
        QTest::newRow("non-ascii") << kNonAsciiPassword << kNonAsciiDigest;
        // 500 characters have no fixed digest; this row relies on saltedDigest, which the other
        // rows check against fixed values.
        QTest::newRow("long") << QString(500, QLatin1Char('x')) << saltedDigest(QString(500, QLatin1Char('x')));
    }

    void storedDigestIsSaltedSha256InLowerHex()
    {
        QFETCH(QString, password);
        QFETCH(QString, digest);
        // Proving the helper against the row first means the comparisons below test AppState, not
        // the helper.
        QCOMPARE(saltedDigest(password), digest);
        TempStore store;
        {
            RecordingAppState state;
            QSignalSpy changed(&state, &AppState::stateChanged);
            state.setRelaxPassword(password);
            QCOMPARE(changed.count(), 1);
            QCOMPARE(state.relaxPasswordHash(), digest);
            QCOMPARE(state.writtenKeys(), QStringList{QStringLiteral("relaxPasswordHash")});
            QCOMPARE(state.lastWritten(QStringLiteral("relaxPasswordHash")), QVariant(digest));
            QVERIFY(state.hasRelaxPassword());
            QVERIFY(state.verifyRelaxPassword(password));
        }
        // A new AppState on the same store must read the digest back and still accept the
        // password.
        AppState reloaded;
        QCOMPARE(reloaded.relaxPasswordHash(), digest);
        QVERIFY(reloaded.verifyRelaxPassword(password));
    }

    void verificationIsExact_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<bool>("accepted");
        const QString secret = QStringLiteral("Secret");
        QTest::newRow("same text") << secret << secret << true;
        QTest::newRow("other case") << secret << QStringLiteral("secret") << false;
        QTest::newRow("leading space") << secret << QStringLiteral(" Secret") << false;
        QTest::newRow("trailing space") << secret << QStringLiteral("Secret ") << false;
        QTest::newRow("empty candidate") << secret << QString() << false;
        QTest::newRow("prefix") << secret << QStringLiteral("Secre") << false;
        // Typing the salt in front is rejected, because hashing adds the salt once more and gives
        // another digest.
        QTest::newRow("salt spelled out") << secret << QStringLiteral("KappaTwelveBreakSalt::Secret") << false;
        QTest::newRow("non-ascii") << kNonAsciiPassword << kNonAsciiPassword << true;
        // The same letters without the combining form are another password.
        QTest::newRow("non-ascii decomposed")
            << kNonAsciiPassword << QString::fromUtf8("Pa\u0308ssw\u00f6rd\u20ac") << false;
        // An empty password that was set on purpose matches an empty candidate, unlike a fresh
        // store.
        QTest::newRow("empty password, empty candidate") << QString() << QString() << true;
        QTest::newRow("empty password, space") << QString() << QStringLiteral(" ") << false;
    }

    void verificationIsExact()
    {
        QFETCH(QString, password);
        QFETCH(QString, candidate);
        QFETCH(bool, accepted);
        TempStore store;
        AppState state;
        state.setRelaxPassword(password);
        QCOMPARE(state.verifyRelaxPassword(candidate), accepted);
    }

    void settingTheSamePasswordTwiceWritesOnce()
    {
        TempStore store;
        RecordingAppState state;
        QSignalSpy changed(&state, &AppState::stateChanged);
        state.setRelaxPassword(QStringLiteral("secret"));
        state.setRelaxPassword(QStringLiteral("secret"));
        QCOMPARE(changed.count(), 1);
        // One recorded write, so the repeat with equal text neither signalled nor wrote.
        QCOMPARE(state.writes().size(), 1);
        // A different password replaces the digest, so the old one stops working.
        state.setRelaxPassword(QStringLiteral("other"));
        QCOMPARE(changed.count(), 2);
        QVERIFY(!state.verifyRelaxPassword(QStringLiteral("secret")));
        QVERIFY(state.verifyRelaxPassword(QStringLiteral("other")));
    }

    void clearRemovesThePassword()
    {
        TempStore store;
        {
            RecordingAppState state;
            QSignalSpy changed(&state, &AppState::stateChanged);
            // Clearing when nothing is set signals nothing and writes nothing.
            state.clearRelaxPassword();
            QCOMPARE(changed.count(), 0);
            QVERIFY(state.writes().isEmpty());

            state.setRelaxPassword(QStringLiteral("secret"));
            state.clearWrites();
            state.clearRelaxPassword();
            // Two signals, one for setting and one for clearing; the clear writes an empty digest
            // in place of the old one.
            QCOMPARE(changed.count(), 2);
            QCOMPARE(state.writtenKeys(), QStringList{QStringLiteral("relaxPasswordHash")});
            QCOMPARE(state.lastWritten(QStringLiteral("relaxPasswordHash")).toString(), QString());
            QVERIFY(!state.hasRelaxPassword());
            QVERIFY(!state.verifyRelaxPassword(QStringLiteral("secret")));
            // Once cleared, even an empty candidate fails.
            QVERIFY(!state.verifyRelaxPassword(QString()));

            // A second clear finds nothing set and signals nothing.
            state.clearRelaxPassword();
            QCOMPARE(changed.count(), 2);
        }
        AppState reloaded;
        QVERIFY(!reloaded.hasRelaxPassword());
    }

    void editedDigestNeverMatches_data()
    {
        QTest::addColumn<QString>("stored");
        // The right digest in upper case fails, since the stored text is compared exactly.
        QTest::newRow("upper-case hex of the right digest") << kSecretDigest.toUpper();
        QTest::newRow("not hex") << QStringLiteral("not-a-digest");
        QTest::newRow("truncated") << kSecretDigest.left(63);
    }

    // A digest edited in the store still counts as a password that is set, but no candidate opens it.
    void editedDigestNeverMatches()
    {
        QFETCH(QString, stored);
        TempStore store;
        {
            // The raw value goes straight into the settings before AppState exists, so AppState
            // loads it as stored.
            const auto settings = TempStore::open();
            settings->setValue(QStringLiteral("relaxPasswordHash"), stored);
        }
        AppState state;
        QCOMPARE(state.relaxPasswordHash(), stored);
        QVERIFY(state.hasRelaxPassword());
        // The stored text itself is tried too: a candidate is hashed first, never compared with
        // the digest directly.
        for (const QString &candidate : {QStringLiteral("secret"), QString(), stored}) {
            QVERIFY2(!state.verifyRelaxPassword(candidate), qPrintable(candidate));
        }
    }
};

QTEST_GUILESS_MAIN(TestBreakPassword)
#include "tst_breakpassword.moc"
