#include "CloudFixture.h"
#include "TempStore.h"
#include "cloud/CloudSession.h"
#include "cloud/SupabaseClient.h"
#include "platform/linux/dbus/LinuxSecretStore.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

// The account's tokens in a real keyring: gnome-keyring on a private session bus that
// scripts/with-secret-service.sh starts (without it these cases skip, so as never to touch the user's own
// keyring). A sign-in leaves the tokens in the keyring and none in the settings file; the next start signs in
// with them; a sign-out removes them.
class TestCloudKeyring : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CloudFixture> m_cloud;
    LinuxSecretStore m_keyring;

    std::unique_ptr<SupabaseClient> client()
    {
        return std::make_unique<SupabaseClient>(
            &m_cloud->network, m_cloud->server.url(QString::fromLatin1(CloudFixture::kConfigPath)),
            QStringLiteral("linux"), QStringLiteral("desk"), nullptr, &m_cloud->clock, nullptr, &m_keyring);
    }

    // The entry as the keyring's own command-line tool finds it (base64), or nothing.
    static QByteArray lookUp()
    {
        QProcess tool;
        tool.start(QStringLiteral("secret-tool"),
                   {QStringLiteral("lookup"), QStringLiteral("server"), QStringLiteral("Glarewell"),
                    QStringLiteral("user"), SupabaseAuth::kSecretKey, QStringLiteral("type"),
                    QStringLiteral("base64")});
        if (!tool.waitForFinished(15000) || tool.exitCode() != 0) {
            return {};
        }
        return QByteArray::fromBase64(tool.readAllStandardOutput().trimmed());
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("GLAREWELL_PRIVATE_KEYRING")) {
            QSKIP("needs the private keyring of scripts/with-secret-service.sh");
        }
    }
    void init()
    {
        m_cloud = std::make_unique<CloudFixture>();
        m_cloud->routeAccountBackend();
    }
    void cleanup() { m_cloud.reset(); }

    void tokensLiveInTheKeyring()
    {
        {
            auto first = client();
            QSignalSpy signedIn(first.get(), &SupabaseClient::signedIn);
            first->signIn(QStringLiteral("ada@example.com"), QStringLiteral("pw"));
            QVERIFY(signedIn.wait(5000));
            QTRY_VERIFY_WITH_TIMEOUT(TempStore::open()->value(QStringLiteral("cloud/tokensInSecretStore")).toBool(),
                                     15000);
        }
        CloudSession expected;
        expected.accessToken = QStringLiteral("access-1");
        expected.refreshToken = QStringLiteral("refresh-1");
        QCOMPARE(lookUp(), expected.tokenSecret());
        QVERIFY(!TempStore::open()->contains(QStringLiteral("cloud/refreshToken")));
        QVERIFY(!TempStore::open()->contains(QStringLiteral("cloud/accessToken")));

        // The next start.
        auto second = client();
        QVERIFY(second->isSignedIn());
        m_cloud->server.clearRequests();
        second->fetchDeviceState();
        QTRY_COMPARE_WITH_TIMEOUT(m_cloud->server.requestsTo("GET", "/rest/v1/devices").size(), 1, 15000);
        QCOMPARE(m_cloud->server.requestsTo("GET", "/rest/v1/devices").first().header("authorization"),
                 QByteArray("Bearer access-1"));

        second->signOut();
        QTRY_VERIFY_WITH_TIMEOUT(lookUp().isEmpty(), 15000);
    }
};

QTEST_GUILESS_MAIN(TestCloudKeyring)
#include "tst_cloudkeyring.moc"
