#include "platform/linux/dbus/LinuxSecretStore.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using Status = SecretStore::Status;

char *toString(const SecretStore::Status &status)
{
    switch (status) {
    case Status::Ok:
        return qstrdup("Ok");
    case Status::NotFound:
        return qstrdup("NotFound");
    case Status::Unavailable:
        return qstrdup("Unavailable");
    }
    return qstrdup("?");
}

namespace {

const QString kService = QStringLiteral("Glarewell");
// Longer than the store's own time-out, so that a store that never answers is caught by the checks below.
constexpr int kWaitMs = 15000;

// Set by scripts/with-secret-service.sh. Without it these tests would write into the user's own keyring.
bool onPrivateKeyring()
{
    return !qEnvironmentVariableIsEmpty("GLAREWELL_PRIVATE_KEYRING");
}

// The cases that point the process at a broken bus need a process of their own: GLib keeps the first session bus
// it connected to, and qtkeychain runs one job at a time, so a job that hangs holds up every later one.
bool runsAlone()
{
    return !qEnvironmentVariableIsEmpty("GLAREWELL_SECRET_STORE_ALONE");
}

bool isAloneCase(const char *function)
{
    return qstrcmp(function, "unreachableBusAnswersUnavailable") == 0 ||
           qstrcmp(function, "silentBusTimesOutOnce") == 0;
}

struct Answer {
    int calls = 0;
    int callsBeforeReturn = -1; // handler calls made inside the store's call itself
    Status status = Status::Unavailable;
    QByteArray secret;
};
using Pending = std::shared_ptr<Answer>;

Pending startRead(SecretStore &store, const QString &key)
{
    auto answer = std::make_shared<Answer>();
    store.read(key, [answer](Status status, const QByteArray &secret) {
        ++answer->calls;
        answer->status = status;
        answer->secret = secret;
    });
    answer->callsBeforeReturn = answer->calls;
    return answer;
}

Pending startWrite(SecretStore &store, const QString &key, const QByteArray &secret)
{
    auto answer = std::make_shared<Answer>();
    store.write(key, secret, [answer](Status status) {
        ++answer->calls;
        answer->status = status;
    });
    answer->callsBeforeReturn = answer->calls;
    return answer;
}

Pending startRemove(SecretStore &store, const QString &key)
{
    auto answer = std::make_shared<Answer>();
    store.remove(key, [answer](Status status) {
        ++answer->calls;
        answer->status = status;
    });
    answer->callsBeforeReturn = answer->calls;
    return answer;
}

Answer settle(const Pending &pending)
{
    // A call still unanswered shows as no handler call in the returned answer.
    (void)QTest::qWaitFor([&pending] { return pending->calls > 0; }, kWaitMs);
    return *pending;
}

Answer readNow(SecretStore &store, const QString &key)
{
    return settle(startRead(store, key));
}

Answer writeNow(SecretStore &store, const QString &key, const QByteArray &secret)
{
    return settle(startWrite(store, key, secret));
}

Answer removeNow(SecretStore &store, const QString &key)
{
    return settle(startRemove(store, key));
}

// Answered from the event loop, and once.
bool answeredOnce(const Answer &answer)
{
    if (answer.callsBeforeReturn != 0 || answer.calls != 1) {
        qWarning("handler calls: %d inside the call, %d in all", answer.callsBeforeReturn, answer.calls);
        return false;
    }
    return true;
}

// Looks into the keyring the way any other program would. qtkeychain keeps binary data base64-encoded under the
// attributes "server" (the service name), "user" (the key) and "type" ("base64").
std::optional<QByteArray> lookUpInKeyring(const QString &key)
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"),
               {QStringLiteral("lookup"), QStringLiteral("server"), kService, QStringLiteral("user"), key,
                QStringLiteral("type"), QStringLiteral("base64")});
    if (!tool.waitForFinished(kWaitMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        return std::nullopt;
    }
    return tool.readAllStandardOutput();
}

// How many entries the keyring holds for a key of this service.
int entriesInKeyring(const QString &key)
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), {QStringLiteral("search"), QStringLiteral("--all"),
                                               QStringLiteral("server"), kService, QStringLiteral("user"), key});
    if (!tool.waitForFinished(kWaitMs)) {
        return -1;
    }
    int entries = 0;
    for (const QByteArray &line : tool.readAllStandardOutput().split('\n')) {
        entries += line.startsWith('[') ? 1 : 0;
    }
    return entries;
}

QByteArray everyByte()
{
    QByteArray bytes;
    for (int value = 0; value < 256; ++value) {
        bytes.append(char(value));
    }
    return bytes;
}

QByteArray fourKilobytes()
{
    QByteArray bytes(4096, '\0');
    for (int i = 0; i < bytes.size(); ++i) {
        bytes[i] = char((i * 131 + 7) % 256);
    }
    return bytes;
}

// A socket file that accepts no connection, as a crashed bus daemon leaves behind.
bool bindWithoutListening(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    if (native.size() >= int(sizeof(address.sun_path))) {
        ::close(fd);
        return false;
    }
    qstrncpy(address.sun_path, native.constData(), sizeof(address.sun_path));
    // The descriptor stays open (and the socket file bound) until the process ends.
    return ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
}

void pointAtBus(const QString &socketPath)
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(socketPath));
    for (const char *desktop : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION"}) {
        qunsetenv(desktop);
    }
}

} // namespace

// The keyring store on Linux against a real gnome-keyring on a private bus, and against buses that do not answer.
class TestLinuxSecretStore : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        const bool aloneCase = isAloneCase(QTest::currentTestFunction());
        if (aloneCase && !runsAlone()) {
            QSKIP("needs a process of its own; ctest runs it as tst_linuxsecretstore_<case>");
        }
        if (!aloneCase && !onPrivateKeyring()) {
            QSKIP("needs the private keyring of scripts/with-secret-service.sh");
        }
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("secret");
        QTest::newRow("text") << "roundtrip-text" << QByteArray("eyJhbGciOiJIUzI1NiJ9.refresh");
        QTest::newRow("every byte value, not UTF-8") << "roundtrip-bytes" << everyByte();
        QTest::newRow("4 KB") << "roundtrip-4k" << fourKilobytes();
        QTest::newRow("empty") << "roundtrip-empty" << QByteArray();
        QTest::newRow("key with spaces and umlauts") << QString::fromUtf8("clé für Konto 2") << QByteArray("x");
    }
    void roundTrip()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, secret);
        LinuxSecretStore store;

        const Answer written = writeNow(store, key, secret);
        QVERIFY(answeredOnce(written));
        QCOMPARE(written.status, Status::Ok);

        const Answer readBack = readNow(store, key);
        QVERIFY(answeredOnce(readBack));
        QCOMPARE(readBack.status, Status::Ok);
        QCOMPARE(readBack.secret.size(), secret.size());
        QCOMPARE(readBack.secret, secret);
    }

    void readMissing_data()
    {
        QTest::addColumn<QString>("writtenService");
        QTest::addColumn<QString>("writtenKey");
        QTest::addColumn<QString>("readKey");
        QTest::newRow("never written") << QString() << QString() << "missing-never";
        QTest::newRow("written for another program") << "Glarewell-other"
                                                     << "missing-other"
                                                     << "missing-other";
        QTest::newRow("key differs in case") << kService << "Missing-Case"
                                             << "missing-case";
    }
    void readMissing()
    {
        QFETCH(QString, writtenService);
        QFETCH(QString, writtenKey);
        QFETCH(QString, readKey);
        if (!writtenService.isEmpty()) {
            LinuxSecretStore other(writtenService);
            QCOMPARE(writeNow(other, writtenKey, "not this one").status, Status::Ok);
        }
        LinuxSecretStore store;

        const Answer answer = readNow(store, readKey);
        QVERIFY(answeredOnce(answer));
        QCOMPARE(answer.status, Status::NotFound);
        QVERIFY(answer.secret.isEmpty());
    }

    void overwriteReplaces_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::newRow("shorter over longer")
            << "overwrite-shorter" << QByteArray("a long first token") << QByteArray("b");
        QTest::newRow("longer over shorter") << "overwrite-longer" << QByteArray("a") << fourKilobytes();
        QTest::newRow("binary over text") << "overwrite-binary" << QByteArray("text") << everyByte();
    }
    void overwriteReplaces()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        LinuxSecretStore store;

        QCOMPARE(writeNow(store, key, first).status, Status::Ok);
        const Answer overwritten = writeNow(store, key, second);
        QVERIFY(answeredOnce(overwritten));
        QCOMPARE(overwritten.status, Status::Ok);

        const Answer readBack = readNow(store, key);
        QCOMPARE(readBack.status, Status::Ok);
        QCOMPARE(readBack.secret, second);
        // Replaced, not added next to the first: a second entry would make lookups pick either.
        QCOMPARE(entriesInKeyring(key), 1);
    }

    void remove_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("writtenBefore");
        QTest::newRow("stored entry") << "remove-stored" << true;
        QTest::newRow("entry that was never there") << "remove-missing" << false;
    }
    void remove()
    {
        QFETCH(QString, key);
        QFETCH(bool, writtenBefore);
        LinuxSecretStore store;
        if (writtenBefore) {
            QCOMPARE(writeNow(store, key, "to be removed").status, Status::Ok);
            QCOMPARE(entriesInKeyring(key), 1);
        }

        const Answer removed = removeNow(store, key);
        QVERIFY(answeredOnce(removed));
        QCOMPARE(removed.status, Status::Ok);

        const Answer readBack = readNow(store, key);
        QCOMPARE(readBack.status, Status::NotFound);
        QCOMPARE(entriesInKeyring(key), 0);
    }

    // A new store object, as after a restart of the program, finds what an earlier one wrote.
    void secondStoreReadsWhatTheFirstWrote()
    {
        const QString key = QStringLiteral("restart");
        const QByteArray secret = everyByte() + "after restart";
        {
            LinuxSecretStore first;
            QCOMPARE(writeNow(first, key, secret).status, Status::Ok);
        }
        LinuxSecretStore second;
        const Answer readBack = readNow(second, key);
        QVERIFY(answeredOnce(readBack));
        QCOMPARE(readBack.status, Status::Ok);
        QCOMPARE(readBack.secret, secret);
    }

    // The secret really sits in gnome-keyring, where other programs (and the user) can see it.
    void secretLandsInTheKeyring()
    {
        const QString key = QStringLiteral("in-keyring");
        const QByteArray secret = fourKilobytes();
        LinuxSecretStore store;

        QCOMPARE(writeNow(store, key, secret).status, Status::Ok);
        const std::optional<QByteArray> stored = lookUpInKeyring(key);
        QVERIFY(stored.has_value());
        QCOMPARE(QByteArray::fromBase64(*stored), secret);

        QCOMPARE(removeNow(store, key).status, Status::Ok);
        QVERIFY(!lookUpInKeyring(key).has_value());
    }

    // Bus socket left behind with nobody listening: every call fails at once, well before the time-out.
    void unreachableBusAnswersUnavailable_data()
    {
        QTest::addColumn<QString>("call");
        QTest::newRow("read") << "read";
        QTest::newRow("write") << "write";
        QTest::newRow("remove") << "remove";
    }
    void unreachableBusAnswersUnavailable()
    {
        QFETCH(QString, call);
        static QTemporaryDir dir;
        const QString socketPath = dir.filePath(QStringLiteral("bus"));
        if (!QFile::exists(socketPath)) {
            QVERIFY(bindWithoutListening(socketPath));
        }
        pointAtBus(socketPath);

        LinuxSecretStore store;
        const int timeoutMs = 5000;
        store.setTimeout(std::chrono::milliseconds(timeoutMs));
        QElapsedTimer clock;
        clock.start();
        const Pending pending = call == QLatin1String("read")    ? startRead(store, QStringLiteral("token"))
                                : call == QLatin1String("write") ? startWrite(store, QStringLiteral("token"), "s")
                                                                 : startRemove(store, QStringLiteral("token"));
        QCOMPARE(pending->callsBeforeReturn, 0);
        QTRY_COMPARE_WITH_TIMEOUT(pending->calls, 1, kWaitMs);
        QVERIFY2(clock.elapsed() < timeoutMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(pending->status, Status::Unavailable);
        QVERIFY(pending->secret.isEmpty());
        QTest::qWait(200);
        QCOMPARE(pending->calls, 1);
    }

    // A bus that accepts the connection and never says a word: the time-out answers, once, and the job's late
    // failure (when the bus finally goes away) is ignored.
    void silentBusTimesOutOnce()
    {
        QTemporaryDir dir;
        QLocalServer silentBus;
        QVERIFY(silentBus.listen(dir.filePath(QStringLiteral("bus"))));
        pointAtBus(silentBus.fullServerName());

        LinuxSecretStore store;
        const int timeoutMs = 300;
        store.setTimeout(std::chrono::milliseconds(timeoutMs));
        QElapsedTimer clock;
        clock.start();
        const Pending read = startRead(store, QStringLiteral("token"));
        const Pending written = startWrite(store, QStringLiteral("token"), "s");
        QCOMPARE(read->callsBeforeReturn, 0);
        QCOMPARE(written->callsBeforeReturn, 0);

        QTRY_COMPARE_WITH_TIMEOUT(read->calls, 1, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(written->calls, 1, kWaitMs);
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(elapsed >= timeoutMs * 9 / 10 && elapsed < 5000, qPrintable(QString::number(elapsed)));
        QCOMPARE(read->status, Status::Unavailable);
        QCOMPARE(written->status, Status::Unavailable);

        // The bus goes away: the hung job now fails, late, and must not answer a second time.
        while (silentBus.hasPendingConnections()) {
            delete silentBus.nextPendingConnection();
        }
        silentBus.close();
        QTest::qWait(1000);
        QCOMPARE(read->calls, 1);
        QCOMPARE(written->calls, 1);
    }
};

QTEST_GUILESS_MAIN(TestLinuxSecretStore)
#include "tst_linuxsecretstore.moc"
