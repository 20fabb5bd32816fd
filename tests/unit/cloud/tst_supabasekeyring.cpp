/*
 * Tests where the client keeps session tokens, using a fake secret store and a fresh fixture for
 * each test. Each test builds its client through client(), which passes the fixture's network,
 * configuration URL and clock, plus the fake store, into the client. The checks read the settings
 * file under the "cloud/" prefix and the fake store's entries, write count and availability flag.
 * Expected keyring values always come from secret(), so they match whatever tokenSecret() produces
 * rather than a fixed layout.
 */
#include "CloudFixture.h"
#include "TempStore.h"
#include "cloud/CloudSession.h"
#include "cloud/SupabaseClient.h"
#include "platform/fake/FakeSecretStore.h"

#include <QSignalSpy>
#include <QtTest>

// Where the session's tokens live: in the desktop's keyring when one answers (the file keeps the rest), in the
// owner-only settings file when none does; tokens found in the file move to the keyring; a session whose tokens
// the keyring no longer has ends with a reason, and one whose keyring does not answer waits for the next start.
class TestSupabaseKeyring : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CloudFixture> m_cloud;
    std::unique_ptr<FakeSecretStore> m_keyring;
    std::unique_ptr<SupabaseClient> m_client;

    // Each call replaces the previous client, which the unique_ptr then destroys. The fake store
    // is passed as the client's only keyring, and the two nullptr arguments are left empty here.
    SupabaseClient *client()
    {
        m_client = std::make_unique<SupabaseClient>(
            &m_cloud->network, m_cloud->server.url(QString::fromLatin1(CloudFixture::kConfigPath)),
            QStringLiteral("linux"), QStringLiteral("desk"), nullptr, &m_cloud->clock, nullptr, m_keyring.get());
        return m_client.get();
    }
    // Opens the settings store again on every call, so it sees whatever the client has written by
    // then. A missing key gives an invalid QVariant, which reads as an empty string or false.
    static QVariant stored(const char *key)
    {
        return TempStore::open()->value(QStringLiteral("cloud/") + QLatin1String(key));
    }
    // Builds the exact keyring value the client should write for a token pair, by serialising a
    // CloudSession that holds only those two tokens.
    static QByteArray secret(const QString &access, const QString &refresh)
    {
        CloudSession tokens;
        tokens.accessToken = access;
        tokens.refreshToken = refresh;
        return tokens.tokenSecret();
    }

private slots:
    void init()
    {
        m_cloud = std::make_unique<CloudFixture>();
        m_cloud->routeAccountBackend();
        m_keyring = std::make_unique<FakeSecretStore>();
    }
    // The order matters: the client holds raw pointers to the keyring and the fixture, so it must
    // go first.
    void cleanup()
    {
        m_client.reset();
        m_keyring.reset();
        m_cloud.reset();
    }

    void signInPutsTheTokensWhereTheyAreSafe_data()
    {
        QTest::addColumn<bool>("keyringAnswers");
        QTest::newRow("keyring answers") << true;
        QTest::newRow("no keyring") << false;
    }

    void signInPutsTheTokensWhereTheyAreSafe()
    {
        QFETCH(bool, keyringAnswers);
        // Set before the client is built, so availability already holds when the client decides
        // where tokens go.
        m_keyring->available = keyringAnswers;
        SupabaseClient *signingIn = client();
        QSignalSpy signedIn(signingIn, &SupabaseClient::signedIn);
        signingIn->signIn(QStringLiteral("ada@example.com"), QStringLiteral("pw"));
        QVERIFY(signedIn.wait(5000));
        // One write when the keyring answers, none when it does not. The write happens after
        // signedIn, so the check retries.
        QTRY_COMPARE(m_keyring->writeCalls, keyringAnswers ? 1 : 0);
        // This short pause lets any further, unwanted change to the entries or the file land
        // before they are compared.
        QTest::qWait(50);
        QCOMPARE(m_keyring->entries.value(SupabaseAuth::kSecretKey),
                 keyringAnswers ? secret("access-1", "refresh-1") : QByteArray());
        // With the keyring, the file must hold neither token; without it, both tokens sit in the
        // file and the flag stays false.
        QCOMPARE(stored("refreshToken").toString(), keyringAnswers ? QString() : QStringLiteral("refresh-1"));
        QCOMPARE(stored("accessToken").toString(), keyringAnswers ? QString() : QStringLiteral("access-1"));
        // The email stays in the file in both rows.
        QCOMPARE(stored("email").toString(), QStringLiteral("ada@example.com"));
        QCOMPARE(stored("tokensInSecretStore").toBool(), keyringAnswers);
    }

    // At the next start the tokens come back from the keyring; requests made meanwhile wait for them.
    void restartTakesTheTokensFromTheKeyring()
    {
        {
            // The block ends this store's lifetime before the client opens its own.
            auto store = TempStore::open();
            store->setValue(QStringLiteral("cloud/email"), QStringLiteral("ada@example.com"));
            // An expiry one hour ahead of the fake clock, so the keyring's tokens are still usable
            // as they stand.
            store->setValue(QStringLiteral("cloud/expiresAt"), m_cloud->nowMs() + 3600 * 1000);
            store->setValue(QStringLiteral("cloud/tokensInSecretStore"), true);
        }
        m_keyring->entries.insert(SupabaseAuth::kSecretKey, secret("access-k", "refresh-k"));
        SupabaseClient *restarted = client();
        // Signed in at once from the file's flag and email, yet still restoring, because the
        // tokens arrive from the keyring afterwards.
        QVERIFY(restarted->isSignedIn());
        QVERIFY(restarted->isRestoring());
        // Asked for while still restoring. The request must reach the server only once, carrying
        // the keyring's access token.
        restarted->fetchDeviceState();
        QTRY_COMPARE(m_cloud->server.requestsTo("GET", "/rest/v1/devices").size(), 1);
        QCOMPARE(m_cloud->server.requestsTo("GET", "/rest/v1/devices").first().header("authorization"),
                 QByteArray("Bearer access-k"));
        QVERIFY(!restarted->isRestoring());
        QCOMPARE(restarted->accessToken(), QStringLiteral("access-k"));
    }

    // Tokens an earlier version left in the settings file.
    void tokensInTheFileMoveToTheKeyring()
    {
        // A fresh session with both tokens and the device id written into the file itself.
        m_cloud->storeSession(true, QStringLiteral("0f0e0d0c-0000-4000-8000-000000000001"));
        QCOMPARE(stored("refreshToken").toString(), QStringLiteral("refresh-1"));
        SupabaseClient *started = client();
        QVERIFY(started->isSignedIn());
        // The move happens after construction, hence the retrying checks. The entry must hold the
        // pair the file held.
        QTRY_COMPARE(m_keyring->entries.value(SupabaseAuth::kSecretKey), secret("access-1", "refresh-1"));
        // Both token keys are removed from the file, not just emptied.
        QTRY_VERIFY(!TempStore::open()->contains(QStringLiteral("cloud/refreshToken")));
        QVERIFY(!TempStore::open()->contains(QStringLiteral("cloud/accessToken")));
        QVERIFY(stored("tokensInSecretStore").toBool());
        // The device id survives the move untouched.
        QCOMPARE(stored("deviceId").toString(), QStringLiteral("0f0e0d0c-0000-4000-8000-000000000001"));
    }

    void keyringWithoutTheTokens_data()
    {
        QTest::addColumn<bool>("keyringAnswers");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("sessionKept");
        // Entry gone: the keyring answers without the tokens, so the stored session is cleared.
        // Keyring silent: the session still ends here, but the file keeps its flag and email for
        // the next start.
        QTest::newRow("entry gone") << true << SupabaseAuth::kTokensMissing << false;
        QTest::newRow("keyring silent") << false << SupabaseAuth::kKeyringUnavailable << true;
    }

    void keyringWithoutTheTokens()
    {
        QFETCH(bool, keyringAnswers);
        QFETCH(QString, reason);
        QFETCH(bool, sessionKept);
        {
            auto store = TempStore::open();
            store->setValue(QStringLiteral("cloud/email"), QStringLiteral("ada@example.com"));
            store->setValue(QStringLiteral("cloud/tokensInSecretStore"), true);
            store->setValue(QStringLiteral("cloud/deviceId"), QStringLiteral("0f0e0d0c-0000-4000-8000-000000000001"));
        }
        m_keyring->available = true;
        SupabaseClient *restarted = client();
        m_keyring->available = keyringAnswers; // a store that offers itself, then cannot answer
        QSignalSpy ended(restarted, &SupabaseClient::sessionEnded);
        QSignalSpy signedOut(restarted, &SupabaseClient::signedOut);
        // This request needs the missing tokens. Instead of reaching the server, it triggers the
        // end of the session.
        restarted->fetchDeviceState();
        QVERIFY(ended.wait(5000));
        QCOMPARE(ended.first().first().toString(), reason);
        QCOMPARE(signedOut.size(), 1);
        QVERIFY(!restarted->isSignedIn());
        // The pause gives any stray device request time to be recorded before the count.
        QTest::qWait(100);
        QCOMPARE(m_cloud->server.requestsTo("GET", "/rest/v1/devices").size(), 0);
        QCOMPARE(stored("tokensInSecretStore").toBool(), sessionKept);
        QCOMPARE(stored("email").toString(), sessionKept ? QStringLiteral("ada@example.com") : QString());
        // In both rows the device id outlives the session.
        QCOMPARE(stored("deviceId").toString(), QStringLiteral("0f0e0d0c-0000-4000-8000-000000000001"));
    }

    // No availability is set here, so the test relies on the fake store's default letting the
    // write through.
    void signOutRemovesTheKeyringEntry()
    {
        SupabaseClient *signingIn = client();
        QSignalSpy signedIn(signingIn, &SupabaseClient::signedIn);
        signingIn->signIn(QStringLiteral("ada@example.com"), QStringLiteral("pw"));
        QVERIFY(signedIn.wait(5000));
        QTRY_VERIFY(m_keyring->entries.contains(SupabaseAuth::kSecretKey));
        // Sign-out must delete the keyring entry and clear the flag in the file.
        signingIn->signOut();
        QTRY_VERIFY(!m_keyring->entries.contains(SupabaseAuth::kSecretKey));
        QVERIFY(!stored("tokensInSecretStore").toBool());
    }
};

// Runs the tests with a QCoreApplication event loop and no GUI.
QTEST_GUILESS_MAIN(TestSupabaseKeyring)
#include "tst_supabasekeyring.moc"
