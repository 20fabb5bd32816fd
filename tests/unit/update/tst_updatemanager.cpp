/*
 * Tests UpdateManager against a RecordingHttpServer on the loopback address. A check fetches
 * latest.json, then latest.json.sig, verifies the signature with the configured public key,
 * refuses manifests with no digest, no zoned publication time or an earlier time than one stored,
 * and resolves the download address; a download then streams the installer into the configured
 * folder, checks its size limit, stall timeout and SHA-256, and puts it in place. init builds a
 * fresh server, network manager, manager, folders and settings store for each test; UpdateLog
 * records the signals in order, so tests compare exact line lists. ManifestSigner holds the key
 * pair whose public key init gives the manager.
 */
#include "ManifestSigner.h"
#include "RecordingHttpServer.h"
#include "update/UpdateManager.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

Q_DECLARE_METATYPE(CannedResponse)

namespace {

// Every signal of the manager in the order they came, as "name: arguments".
struct UpdateLog {
    explicit UpdateLog(UpdateManager &manager)
    {
        // The manager is the context object, so these connections end when it is destroyed.
        QObject::connect(&manager, &UpdateManager::checkStarted, &manager, [this] { lines << "checkStarted"; });
        QObject::connect(&manager, &UpdateManager::upToDate, &manager,
                         [this](const QString &version) { lines << "upToDate: " + version; });
        QObject::connect(&manager, &UpdateManager::checkFailed, &manager,
                         [this](const QString &message) { lines << "checkFailed: " + message; });
        QObject::connect(&manager, &UpdateManager::updateAvailable, &manager,
                         [this](const QString &version, const QString &notes, const QString &url) {
                             lines << QStringLiteral("updateAvailable: %1 | %2 | %3").arg(version, notes, url);
                         });
        QObject::connect(&manager, &UpdateManager::downloadFinished, &manager,
                         [this](const QString &path) { lines << "downloadFinished: " + path; });
        QObject::connect(&manager, &UpdateManager::downloadFailed, &manager,
                         [this](const QString &message) { lines << "downloadFailed: " + message; });
        // Progress is kept apart from lines, so waitForLines counts only the outcome signals and
        // not the progress reports.
        QObject::connect(&manager, &UpdateManager::downloadProgress, &manager, [this](qint64 received, qint64 total) {
            progress.append({received, total});
        });
    }
    QStringList lines;
    QList<QPair<qint64, qint64>> progress;
};

QByteArray sha256Hex(const QByteArray &data)
{
    // toHex gives lowercase hex, the form a publisher writes; an upper-case digest with blanks is
    // tried in download_data.
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// A recognisable installer body of the given size.
QByteArray installerBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        // A fixed formula, so the digest json() puts in a manifest always matches what the server
        // serves; byte 1 is 7 and byte 37 is 259 & 0xff = 3.
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    }
    return bytes;
}

// The default publication time; it carries the trailing "Z" zone mark that the manager requires.
constexpr char kPublished[] = "2026-12-01T09:00:00Z";

// A manifest as the publisher writes it: a "published" time and the digest of the installer the tests serve
// (installerBytes(200000)) unless the map gives its own; a null value leaves the member out.
QByteArray json(QVariantMap map)
{
    if (!map.contains(QStringLiteral("published"))) {
        map.insert(QStringLiteral("published"), QString::fromLatin1(kPublished));
    }
    if (!map.contains(QStringLiteral("sha256"))) {
        map.insert(QStringLiteral("sha256"), sha256Hex(installerBytes(200000)));
    }
    // A row passes QVariant() to leave a member out; erase returns the next iterator, so none is
    // used after erasing.
    for (auto it = map.begin(); it != map.end();) {
        it = it->isNull() ? map.erase(it) : std::next(it);
    }
    // Compact bytes; serveManifest signs exactly the bytes it serves.
    return QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact);
}

} // namespace

// The update manager against a download server on 127.0.0.1: the manifest check, the verified download and
// their failures.
class TestUpdateManager : public QObject {
    Q_OBJECT

private:
    // The manager's base URL; the manifest is then at /dl/linux/latest.json and a bare "file"
    // resolves in the same folder.
    QString base() const { return m_server->url(QStringLiteral("/dl/linux/")).toString(); }
    // Scheme, host and port only, against which a URL beginning with "/" resolves.
    QString origin() const { return m_server->url().toString(); }
    // Replaces {base} and {origin} in a text from a data table.
    QString fill(QString text) const
    {
        // The server's port is known only once init starts it, so table rows carry {base} and
        // {origin} and are filled when the test runs.
        return text.replace(QLatin1String("{base}"), base()).replace(QLatin1String("{origin}"), origin());
    }
    // The manifest with the signature of its exact bytes.
    void serveManifest(const QByteArray &body, int status = 200)
    {
        // The body is filled before signing, so the signature covers exactly the served bytes.
        m_signer.serve(*m_server, "/dl/linux/latest.json", fill(QString::fromUtf8(body)).toUtf8(), status);
    }
    QStringList folderEntries() const
    {
        // Hidden files are listed too, so a leftover temporary file would show.
        return QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Runs a check that must end in an offer.
    bool offer(const QByteArray &manifest)
    {
        serveManifest(manifest);
        m_manager->checkForUpdates();
        // True only if the second line, after checkStarted, is an offer within 5 seconds; callers
        // clear the lines before the next check so indices start again at 0.
        return QTest::qWaitFor([&] { return m_log->lines.size() >= 2; }, 5000) &&
               m_log->lines.at(1).startsWith(QLatin1String("updateAvailable"));
    }
    bool waitForLines(int count) const
    {
        return QTest::qWaitFor([&] { return m_log->lines.size() >= count; }, 5000);
    }

private slots:
    void init()
    {
        // Started first: its URL is needed for the manager's base.
        m_server = std::make_unique<RecordingHttpServer>();
        QVERIFY(m_server->isListening());
        m_network = std::make_unique<QNetworkAccessManager>();
        m_manager = std::make_unique<UpdateManager>(m_network.get(), QUrl(base()));
        // Without this each check would end in the "no key" refusal.
        m_manager->setPublicKey(m_signer.publicKey());
        m_folder = std::make_unique<QTemporaryDir>();
        m_storeFolder = std::make_unique<QTemporaryDir>();
        // An INI store in a folder of its own, so a remembered publication time never carries over
        // to the next test and never shows among the installer files.
        m_store =
            std::make_unique<QSettings>(m_storeFolder->filePath(QStringLiteral("store.ini")), QSettings::IniFormat);
        m_manager->setStore(m_store.get());
        m_manager->setInstallerFolder(m_folder->path());
        // Made last, so it sees every signal from the first call on.
        m_log = std::make_unique<UpdateLog>(*m_manager);
    }
    void cleanup()
    {
        // The log goes first and the manager before the network manager, store and server it was
        // given.
        m_log.reset();
        m_manager.reset();
        m_store.reset();
        m_network.reset();
        m_server.reset();
        m_folder.reset();
    }

    void isNewer_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("newer");
        // Segments compare as numbers, so 10 > 9 although "10" < "9" as text.
        QTest::newRow("segments compare as numbers") << "0.1.10"
                                                     << "0.1.9" << true;
        QTest::newRow("older") << "0.1.9"
                               << "0.1.10" << false;
        QTest::newRow("equal") << "0.1.4"
                               << "0.1.4" << false;
        // An extra segment makes a version newer, even when it is 0.
        QTest::newRow("one more segment") << "0.1.4.0"
                                          << "0.1.4" << true;
        // A suffix after "-" is ignored: 0.1.4-beta equals 0.1.4, while 0.1.5-rc1 beats 0.1.4 on
        // its numbers.
        QTest::newRow("suffix ignored") << "0.1.4-beta"
                                        << "0.1.4" << false;
        QTest::newRow("higher with a suffix") << "0.1.5-rc1"
                                              << "0.1.4" << true;
        QTest::newRow("major step") << "1.0"
                                    << "0.99.99" << true;
        // Text that is not a version, or empty text, is never newer.
        QTest::newRow("not a version") << "latest"
                                       << "0.1.4" << false;
        QTest::newRow("empty") << ""
                               << "0.1.4" << false;
    }
    void isNewer()
    {
        QFETCH(QString, candidate);
        QFETCH(QString, current);
        QFETCH(bool, newer);
        QCOMPARE(UpdateManager::isNewer(candidate, current), newer);
    }

    void checkOutcome_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<QString>("outcome");

        const QString current = UpdateManager::currentVersion();
        QTest::newRow("equal version") << 200 << json({{"version", current}, {"file", "Glarewell.deb"}})
                                       << "upToDate: " + current;
        // upToDate reports the manifest's version, here 0.0.9, not the running one.
        QTest::newRow("older version") << 200 << json({{"version", "0.0.9"}, {"file", "Glarewell.deb"}})
                                       << "upToDate: 0.0.9";
        QTest::newRow("missing version") << 200 << json({{"file", "Glarewell.deb"}})
                                         << "checkFailed: The update manifest is missing a version.";
        QTest::newRow("blank version") << 200 << json({{"version", "  "}, {"file", "Glarewell.deb"}})
                                       << "checkFailed: The update manifest is missing a version.";
        // Raw bytes with a number for "version"; a non-text version counts as missing.
        QTest::newRow("version not a text")
            << 200
            << QByteArray(R"({"version":9,"file":"Glarewell.deb","published":"2026-12-01T09:00:00Z","sha256":"ab"})")
            << "checkFailed: The update manifest is missing a version.";
        QTest::newRow("not JSON") << 200 << QByteArray("<html>Moved</html>")
                                  << "checkFailed: The update manifest could not be read.";
        QTest::newRow("JSON but no object")
            << 200 << QByteArray(R"(["9.0"])") << "checkFailed: The update manifest could not be read.";
        QTest::newRow("empty body") << 200 << QByteArray() << "checkFailed: The update manifest could not be read.";
        QTest::newRow("no download") << 200 << json({{"version", "9.0"}, {"notes", "New"}})
                                     << "checkFailed: The update manifest is missing a download.";
        QTest::newRow("file in the download directory")
            << 200 << json({{"version", "9.0"}, {"file", "Glarewell-9.0.deb"}, {"notes", "Faster start."}})
            << "updateAvailable: 9.0 | Faster start. | {base}Glarewell-9.0.deb";
        // A relative "url" resolves against the base folder, one starting with "/" against the
        // server's origin, and "url" wins over "file".
        QTest::newRow("relative url") << 200 << json({{"version", "9.0"}, {"url", "files/Glarewell.deb"}})
                                      << "updateAvailable: 9.0 |  | {base}files/Glarewell.deb";
        QTest::newRow("url from the server root") << 200 << json({{"version", "9.0"}, {"url", "/mirror/Glarewell.deb"}})
                                                  << "updateAvailable: 9.0 |  | {origin}/mirror/Glarewell.deb";
        QTest::newRow("url wins over file")
            << 200 << json({{"version", "9.0"}, {"url", "files/a.deb"}, {"file", "b.deb"}})
            << "updateAvailable: 9.0 |  | {base}files/a.deb";
        // Any scheme other than https ends the check before a download can be offered.
        QTest::newRow("plain http download")
            << 200 << json({{"version", "9.0"}, {"url", "http://downloads.example.com/Glarewell.deb"}})
            << "checkFailed: http://downloads.example.com/Glarewell.deb is not a secure (https) address, so nothing "
               "was downloaded.";
        QTest::newRow("other scheme") << 200 << json({{"version", "9.0"}, {"url", "ftp://example.com/Glarewell.deb"}})
                                      << "checkFailed: ftp://example.com/Glarewell.deb is not a secure (https) "
                                         "address, so nothing was downloaded.";
        QTest::newRow("server error")
            << 404 << QByteArray(R"({"message":"gone"})")
            << "checkFailed: Error transferring {base}latest.json - server replied: Not Found";
        // Notes of 300 KiB push the manifest past the manager's size cap.
        QTest::newRow("manifest too large")
            << 200 << json({{"version", "9.0"}, {"file", "a.deb"}, {"notes", QString(300 * 1024, QLatin1Char('x'))}})
            << "checkFailed: The update manifest is too large.";
    }
    void checkOutcome()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, manifest);
        QFETCH(QString, outcome);
        serveManifest(manifest, status);
        m_manager->checkForUpdates();
        // The fetch runs asynchronously, so the check is still running right after the call.
        QVERIFY(m_manager->isChecking());
        QVERIFY(waitForLines(2));
        QCOMPARE(m_log->lines, (QStringList{QStringLiteral("checkStarted"), fill(outcome)}));
        QVERIFY(!m_manager->isChecking());
        // The signature is fetched once the manifest has arrived whole.
        QList<QByteArray> expected{"GET /dl/linux/latest.json"};
        // The signature is fetched for every 200 answer read whole, even "not JSON", so the
        // signature is checked before the body is parsed; a too-large manifest is dropped before
        // that step.
        if (status == 200 && !outcome.contains(QLatin1String("too large"))) {
            expected.append("GET /dl/linux/latest.json.sig");
        }
        QCOMPARE(m_server->requestLines(), expected);
        // The user agent is the program name, a slash and currentVersion.
        QCOMPARE(m_server->requests().constFirst().header("user-agent"),
                 QByteArray("Glarewell/") + UpdateManager::currentVersion().toUtf8());
    }

    // Only a manifest signed with the configured key, not older than one seen and carrying a digest leads to an
    // offer; every other one ends in its message, and nothing can be downloaded after it.
    void refusedManifests_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::newRow("no signature") << "no signature"
                                      << "The update manifest is not signed.";
        QTest::newRow("empty signature") << "empty signature"
                                         << "The update manifest is not signed.";
        QTest::newRow("signature of other bytes") << "other bytes"
                                                  << "The update manifest's signature does not match.";
        QTest::newRow("truncated signature") << "truncated"
                                             << "The update manifest's signature does not match.";
        QTest::newRow("not base64") << "not base64"
                                    << "The update manifest's signature does not match.";
        QTest::newRow("manifest changed after signing") << "changed"
                                                        << "The update manifest's signature does not match.";
        QTest::newRow("key from another pair") << "other key"
                                               << "The update manifest's signature does not match.";
        QTest::newRow("missing digest") << "no digest"
                                        << "The update manifest is missing a checksum.";
        QTest::newRow("older than one seen") << "older"
                                             << "The update manifest is older than one already seen.";
        QTest::newRow("no publication time") << "no published"
                                             << "The update manifest is missing its publication time.";
        QTest::newRow("a publication time without its zone") << "local time"
                                                             << "The update manifest is missing its publication time.";
        QTest::newRow("a build without a key")
            << "no key"
            << "This copy of Glarewell has no key to check updates with, so it does not look for them.";
    }
    void refusedManifests()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        // Each situation changes one thing from this signed, dated manifest with its default
        // digest.
        QByteArray manifest = json({{"version", "9.0"}, {"file", "Glarewell-9.0.deb"}});
        if (situation == QLatin1String("no digest")) {
            manifest = json({{"version", "9.0"}, {"file", "Glarewell-9.0.deb"}, {"sha256", QVariant()}});
        } else if (situation == QLatin1String("no published")) {
            manifest = json({{"version", "9.0"}, {"file", "Glarewell-9.0.deb"}, {"published", QVariant()}});
        } else if (situation == QLatin1String("local time")) {
            manifest = json({{"version", "9.0"}, {"file", "Glarewell-9.0.deb"}, {"published", "2026-12-05T10:00:00"}});
        } else if (situation == QLatin1String("older")) {
            // A stored time later than the default publication time, so the new manifest is older
            // than one seen.
            m_store->setValue(QStringLiteral("updateManifestPublished"), QStringLiteral("2026-12-02T00:00:00.000Z"));
        }
        m_server->route("GET", "/dl/linux/latest.json", 200, manifest);
        // Signs the unchanged manifest; the branches below serve it, a spoiled copy, or something
        // else.
        QByteArray signature = m_signer.signatureText(manifest);
        if (situation == QLatin1String("no signature")) {
            m_server->route("GET", "/dl/linux/latest.json.sig", 404, "not found");
        } else if (situation == QLatin1String("empty signature")) {
            // Whitespace only counts as no signature, like the 404.
            m_server->route("GET", "/dl/linux/latest.json.sig", 200, " \n");
        } else if (situation == QLatin1String("other bytes")) {
            m_server->route("GET", "/dl/linux/latest.json.sig", 200, m_signer.signatureText(manifest + ' '));
        } else if (situation == QLatin1String("truncated")) {
            // The first 40 characters of a valid signature.
            m_server->route("GET", "/dl/linux/latest.json.sig", 200, signature.left(40));
        } else if (situation == QLatin1String("not base64")) {
            // The first character is replaced with one outside the base64 alphabet.
            m_server->route("GET", "/dl/linux/latest.json.sig", 200, "*" + signature.mid(1));
        } else if (situation == QLatin1String("changed")) {
            // The served bytes differ from the signed ones.
            m_server->route("GET", "/dl/linux/latest.json", 200, QByteArray(manifest).replace("9.0", "9.1"));
            m_server->route("GET", "/dl/linux/latest.json.sig", 200, signature);
        } else if (situation == QLatin1String("other key")) {
            // A separate signer, so its key is not the one set on the manager.
            m_server->route("GET", "/dl/linux/latest.json.sig", 200, ManifestSigner().signatureText(manifest));
        } else {
            m_server->route("GET", "/dl/linux/latest.json.sig", 200, signature);
        }
        if (situation == QLatin1String("no key")) {
            m_manager->setPublicKey(QByteArray());
        }
        // The installer is routed so a download attempt would succeed; the request count below
        // shows none is made.
        m_server->route("GET", "/dl/linux/Glarewell-9.0.deb", 200, installerBytes(200000));

        m_manager->checkForUpdates();
        QVERIFY(waitForLines(2));
        QCOMPARE(m_log->lines, (QStringList{QStringLiteral("checkStarted"), "checkFailed: " + message}));
        m_manager->downloadUpdate();
        // Gives a would-be download time to reach the server.
        QTest::qWait(100);
        QCOMPARE(m_server->requestsTo("GET", "/dl/linux/Glarewell-9.0.deb").size(), 0);
        QCOMPARE(folderEntries(), QStringList());
        if (situation == QLatin1String("no key")) {
            // With no key, not even the manifest is requested.
            QCOMPARE(m_server->requests().size(), 0);
        }
    }

    // A check that ends in a refusal withdraws what an earlier check offered: nothing of it can be downloaded.
    void aRefusedCheckWithdrawsTheOffer()
    {
        QVERIFY(offer(json({{"version", "9.0"}, {"file", "Glarewell-9.0.deb"}})));
        // The offer stores a download address.
        QVERIFY(!m_manager->downloadUrl().isEmpty());
        m_log->lines.clear();
        m_server->route("GET", "/dl/linux/latest.json", 200, json({{"version", "9.0"}, {"file", "Glarewell-9.0.deb"}}));
        // The second check's signature is missing, so it ends in a refusal.
        m_server->route("GET", "/dl/linux/latest.json.sig", 404, "not found");
        m_server->route("GET", "/dl/linux/Glarewell-9.0.deb", 200, installerBytes(200000));
        m_manager->checkForUpdates();
        QVERIFY(waitForLines(2));
        QCOMPARE(m_log->lines.at(1), QStringLiteral("checkFailed: The update manifest is not signed."));
        m_manager->downloadUpdate();
        QTest::qWait(100);
        QCOMPARE(m_server->requestsTo("GET", "/dl/linux/Glarewell-9.0.deb").size(), 0);
        // The refusal also cleared the stored address.
        QVERIFY(m_manager->downloadUrl().isEmpty());
    }

    // The newest "published" accepted is remembered in the store; an equal one is still taken, an older one not.
    void publishedTimeIsRemembered()
    {
        QVERIFY(
            offer(json({{"version", "9.0"}, {"file", "Glarewell-9.0.deb"}, {"published", "2026-12-05T10:00:00Z"}})));
        // Stored normalised to milliseconds and the "Z" zone.
        QCOMPARE(m_store->value(QStringLiteral("updateManifestPublished")).toString(),
                 QStringLiteral("2026-12-05T10:00:00.000Z"));
        m_log->lines.clear();
        // The same time again is still taken.
        QVERIFY(
            offer(json({{"version", "9.0"}, {"file", "Glarewell-9.0.deb"}, {"published", "2026-12-05T10:00:00Z"}})));
        m_log->lines.clear();
        // An earlier time is refused even though it comes with a different version.
        serveManifest(json({{"version", "8.0"}, {"file", "Glarewell-8.0.deb"}, {"published", "2026-12-04T10:00:00Z"}}));
        m_manager->checkForUpdates();
        QVERIFY(waitForLines(2));
        QCOMPARE(m_log->lines.at(1),
                 QStringLiteral("checkFailed: The update manifest is older than one already seen."));
    }

    void refusedBeforeSending_data()
    {
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<QString>("message");
        QTest::newRow("plain http server") << "http://downloads.example.com/linux/"
                                           << "http://downloads.example.com/linux/latest.json is not a secure (https) "
                                              "address, so nothing was downloaded.";
        QTest::newRow("no server") << ""
                                   << "No update server is configured.";
    }
    // The manager here is local and never got a key; its log is read right after the call, so both
    // failures are signalled before checkForUpdates returns.
    void refusedBeforeSending()
    {
        QFETCH(QString, baseUrl);
        QFETCH(QString, message);
        UpdateManager manager(m_network.get(), QUrl(baseUrl));
        UpdateLog log(manager);
        manager.checkForUpdates();
        QCOMPARE(log.lines, (QStringList{QStringLiteral("checkStarted"), "checkFailed: " + message}));
        QVERIFY(!manager.isChecking());
    }

    void manifestAddress_data()
    {
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<QString>("manifest");
        QTest::newRow("directory") << "https://example.com/pebblewise/downloads/linux/"
                                   << "https://example.com/pebblewise/downloads/linux/latest.json";
        // A missing trailing slash is added, so "linux" stays in the path instead of being
        // replaced by latest.json.
        QTest::newRow("directory without its slash") << "https://example.com/pebblewise/downloads/linux"
                                                     << "https://example.com/pebblewise/downloads/linux/latest.json";
        QTest::newRow("server root") << "https://example.com"
                                     << "https://example.com/latest.json";
    }
    void manifestAddress()
    {
        QFETCH(QString, baseUrl);
        QFETCH(QString, manifest);
        // A null network manager is enough for working out the address.
        QCOMPARE(UpdateManager(nullptr, QUrl(baseUrl)).manifestUrl(), QUrl(manifest));
    }

    void configuredBaseUrl_data()
    {
        QTest::addColumn<bool>("set");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("environment") << true << QByteArray("https://updates.example.org/glarewell/")
                                     << "https://updates.example.org/glarewell/";
        // Set but blank gives an empty URL, which turns checks off.
        QTest::newRow("set but blank turns updates off") << true << QByteArray("  ") << "";
        // The vendor's folder for the system the program is built for.
        const QString system =
            QSysInfo::kernelType() == QLatin1String("winnt") ? QStringLiteral("windows") : QSysInfo::kernelType();
        QTest::newRow("build default")
            << false << QByteArray()
            << QStringLiteral("https://downloads.brookvane.com/pebblewise/downloads/%1/").arg(system);
    }
    void configuredBaseUrl()
    {
        QFETCH(bool, set);
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        const QByteArray saved = qgetenv("GLAREWELL_UPDATE_BASE_URL");
        // Saved and restored around the call, before any comparison, so a failing row cannot leave
        // the process environment changed.
        const bool wasSet = qEnvironmentVariableIsSet("GLAREWELL_UPDATE_BASE_URL");
        if (set) {
            qputenv("GLAREWELL_UPDATE_BASE_URL", value);
        } else {
            qunsetenv("GLAREWELL_UPDATE_BASE_URL");
        }
        const QUrl url = UpdateManager::configuredBaseUrl();
        if (wasSet) {
            qputenv("GLAREWELL_UPDATE_BASE_URL", saved);
        } else {
            qunsetenv("GLAREWELL_UPDATE_BASE_URL");
        }
        QCOMPARE(url.toString(), expected);
    }

    void download_data()
    {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<QByteArray>("servedPath");
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QString>("savedName");

        const QByteArray digest = sha256Hex(installerBytes(200000));
        QTest::newRow("file in the download directory")
            << json({{"version", "9.0"}, {"file", "Glarewell-9.0.deb"}, {"sha256", digest}})
            << QByteArray("/dl/linux/Glarewell-9.0.deb") << QByteArray() << "Glarewell-9.0.deb";
        // The query of an absolute URL is sent with the request, and the saved name is the last
        // path segment without it.
        QTest::newRow("absolute url with a query")
            << json({{"version", "9.0"}, {"url", "{origin}/mirror/App.exe?token=a1&arch=x64"}, {"sha256", digest}})
            << QByteArray("/mirror/App.exe") << QByteArray("token=a1&arch=x64") << "App.exe";
        // The digest is compared without regard to case or surrounding blanks.
        QTest::newRow("digest in upper case with blanks")
            << json({{"version", "9.0"}, {"file", "Glarewell-9.0.deb"}, {"sha256", " " + digest.toUpper() + "\n"}})
            << QByteArray("/dl/linux/Glarewell-9.0.deb") << QByteArray() << "Glarewell-9.0.deb";
        // The name is percent-decoded when saved: "Glarewell%20Setup.deb" becomes a name with a
        // space.
        QTest::newRow("encoded name in the url")
            << json({{"version", "9.0"}, {"url", "files/Glarewell%20Setup.deb"}, {"sha256", digest}})
            << QByteArray("/dl/linux/files/Glarewell%20Setup.deb") << QByteArray() << "Glarewell Setup.deb";
        // Only the last part of a "file" with folders, in either separator, is kept, so the
        // installer never leaves the folder.
        QTest::newRow("file name with folders stays in the folder")
            << json({{"version", "9.0"}, {"url", "files/x.deb"}, {"file", "../../.local/bin/Setup.deb"}})
            << QByteArray("/dl/linux/files/x.deb") << QByteArray() << "Setup.deb";
        QTest::newRow("Windows path as file name")
            << json({{"version", "9.0"}, {"url", "files/x.exe"}, {"file", "..\\..\\Startup\\Setup.exe"}})
            << QByteArray("/dl/linux/files/x.exe") << QByteArray() << "Setup.exe";
        // A name beginning with ':' is a resource path to Qt, so the fallback name is used
        // instead.
        QTest::newRow("file name that Qt reads as a resource path")
            << json({{"version", "9.0"}, {"url", "files/x.exe"}, {"file", ":evil.exe"}})
            << QByteArray("/dl/linux/files/x.exe") << QByteArray() << "Glarewell-Setup.exe";
        QTest::newRow("url whose file name Qt reads as a resource path")
            << json({{"version", "9.0"}, {"url", "{origin}/mirror/:evil.exe"}, {"sha256", digest}})
            << QByteArray("/mirror/:evil.exe") << QByteArray() << "Glarewell-Setup.exe";
        // A URL ending in "/" has no file name, so the fallback name is used.
        QTest::newRow("url without a file name")
            << json({{"version", "9.0"}, {"url", "files/"}, {"sha256", digest}}) << QByteArray("/dl/linux/files/")
            << QByteArray() << "Glarewell-Setup.exe";
    }
    void download()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(QByteArray, servedPath);
        QFETCH(QByteArray, query);
        QFETCH(QString, savedName);
        const QByteArray body = installerBytes(200000);
        m_server->route("GET", servedPath, 200, body);
        QVERIFY(offer(manifest));
        // An empty installerFileName means the fallback name, under which the file is then saved.
        QCOMPARE(m_manager->installerFileName().isEmpty() ? QStringLiteral("Glarewell-Setup.exe")
                                                          : m_manager->installerFileName(),
                 savedName);

        m_manager->downloadUpdate();
        // The download starts synchronously.
        QVERIFY(m_manager->isDownloading());
        QVERIFY(waitForLines(3));
        const QString path = QDir(m_folder->path()).filePath(savedName);
        QCOMPARE(m_log->lines.at(2), "downloadFinished: " + path);
        QVERIFY(!m_manager->isDownloading());
        const QList<RecordedRequest> fetched = m_server->requestsTo("GET", servedPath);
        QCOMPARE(fetched.size(), 1);
        QCOMPARE(fetched.constFirst().query, query);
        QCOMPARE(fetched.constFirst().header("user-agent"),
                 QByteArray("Glarewell/") + UpdateManager::currentVersion().toUtf8());
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), body);
        // Nothing else in the folder: the temporary file became the installer.
        QCOMPARE(folderEntries(), QStringList{savedName});
        // The last report has the whole body as both received and total.
        QCOMPARE(m_log->progress.constLast(), (QPair<qint64, qint64>(body.size(), body.size())));
    }

    void downloadFailure_data()
    {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<CannedResponse>("answer");
        QTest::addColumn<QString>("message");

        // Installers up to 4096 bytes are accepted here.
        const QByteArray body = installerBytes(3000);
        const QByteArray large = installerBytes(5000);
        const QByteArray manifest =
            json({{"version", "9.0"}, {"file", "Glarewell-9.0.deb"}, {"sha256", sha256Hex(body)}});
        QTest::newRow("digest mismatch")
            << json({{"version", "9.0"}, {"file", "Glarewell-9.0.deb"}, {"sha256", sha256Hex("something else")}})
            << CannedResponse::json(200, body) << "The downloaded installer failed its integrity check.";
        QTest::newRow("server error") << manifest << CannedResponse::json(404, "{}")
                                      << "Error transferring {base}Glarewell-9.0.deb - server replied: Not Found";
        // 1000 bytes arrive, then nothing more.
        CannedResponse stalled = CannedResponse::json(200, body);
        stalled.stallAfterBytes = 1000;
        QTest::newRow("stalls half-way") << manifest << stalled
                                         << "The download stalled: no data arrived for 1 second.";
        QTest::newRow("never answers") << manifest << CannedResponse::silent()
                                       << "The download stalled: no data arrived for 1 second.";
        // The limit is formatted with the system locale, so the message follows the machine's
        // settings.
        const QString tooLarge =
            QStringLiteral("The installer is larger than %1.").arg(QLocale::system().formattedDataSize(4096));
        // Refused on the announced length, 5000 > 4096.
        QTest::newRow("announced larger than the limit") << manifest << CannedResponse::json(200, large) << tooLarge;
        CannedResponse unannounced = CannedResponse::json(200, large);
        unannounced.unknownLength = true;
        // No length announced: refused once the bytes received pass 4096.
        QTest::newRow("grows past the limit") << manifest << unannounced << tooLarge;
        CannedResponse redirect = CannedResponse::json(302, "{}");
        redirect.headers = {{"Location", "http://downloads.example.com/Glarewell-9.0.deb"}};
        // A redirect to plain http is refused, not followed.
        QTest::newRow("redirect to plain http") << manifest << redirect
                                                << "The server redirected to http://downloads.example.com/"
                                                   "Glarewell-9.0.deb, which is not a secure (https) address.";
    }
    void downloadFailure()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(CannedResponse, answer);
        QFETCH(QString, message);
        // A short stall timeout and a small limit keep the failing rows quick.
        m_manager->setStallTimeoutMs(400);
        m_manager->setInstallerLimit(4096);
        m_server->route("GET", "/dl/linux/Glarewell-9.0.deb", {answer});
        QVERIFY(offer(manifest));
        m_manager->downloadUpdate();
        QVERIFY(waitForLines(3));
        QCOMPARE(m_log->lines.at(2), "downloadFailed: " + fill(message));
        QVERIFY(!m_manager->isDownloading());
        // Neither the installer nor its temporary file is left behind.
        QCOMPARE(folderEntries(), QStringList());
    }

    void failedCheckKeepsEarlierInstaller()
    {
        // A download that fails its check leaves a file of the same name from before as it was.
        QFile earlier(QDir(m_folder->path()).filePath(QStringLiteral("Glarewell-9.0.deb")));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier download");
        earlier.close();
        m_server->route("GET", "/dl/linux/Glarewell-9.0.deb", 200, installerBytes(3000));
        // A digest of other bytes, so the download fails its integrity check.
        QVERIFY(offer(json({{"version", "9.0"}, {"file", "Glarewell-9.0.deb"}, {"sha256", sha256Hex("other")}})));
        m_manager->downloadUpdate();
        QVERIFY(waitForLines(3));
        QVERIFY(m_log->lines.at(2).startsWith(QLatin1String("downloadFailed: ")));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier download"));
        // The earlier file is neither replaced nor joined by a temporary one: the download is put
        // in place only after it passes.
        QCOMPARE(folderEntries(), QStringList{QStringLiteral("Glarewell-9.0.deb")});
    }

    void failedSaveReportsPath()
    {
        // The folder cannot be created: a file stands where one of its parents should be.
        QFile blocker(QDir(m_folder->path()).filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // A regular file stands where the folder's parent should be, so the folder cannot be made.
        const QString folder = QDir(m_folder->path()).filePath(QStringLiteral("blocker/update"));
        m_manager->setInstallerFolder(folder);
        m_server->route("GET", "/dl/linux/Glarewell-9.0.deb", 200, installerBytes(3000));
        QVERIFY(offer(json({{"version", "9.0"}, {"file", "Glarewell-9.0.deb"}})));
        m_manager->downloadUpdate();
        // The message shows the path with native separators.
        const QString path = QDir::toNativeSeparators(folder + QStringLiteral("/Glarewell-9.0.deb"));
        // Read without waiting, so this failure is signalled within downloadUpdate.
        QCOMPARE(m_log->lines.constLast(),
                 QStringLiteral("downloadFailed: Could not save the installer to %1.").arg(path));
        QVERIFY(!m_manager->isDownloading());
        // Nothing was fetched that could not be kept.
        QVERIFY(m_server->requestsTo("GET", "/dl/linux/Glarewell-9.0.deb").isEmpty());
    }

    void secondCheckWhileOneIsInFlight()
    {
        // A silent answer keeps the first check open.
        m_server->route("GET", "/dl/linux/latest.json", {CannedResponse::silent()});
        m_manager->checkForUpdates();
        QVERIFY(m_server->waitForRequests(1));
        m_manager->checkForUpdates();
        QTest::qWait(200);
        // The second call neither signals nor sends a request.
        QCOMPARE(m_log->lines, QStringList{QStringLiteral("checkStarted")});
        QCOMPARE(m_server->requests().size(), 1);
    }

    void secondDownloadWhileOneIsInFlight()
    {
        // 4000 bytes in four 1000-byte pieces 100 ms apart, so the first download is still running
        // when downloadUpdate is called again.
        CannedResponse slow = CannedResponse::json(200, installerBytes(4000));
        slow.chunkBytes = 1000;
        slow.chunkIntervalMs = 100;
        m_server->route("GET", "/dl/linux/Glarewell-9.0.deb", {slow});
        QVERIFY(offer(
            json({{"version", "9.0"}, {"file", "Glarewell-9.0.deb"}, {"sha256", sha256Hex(installerBytes(4000))}})));
        m_manager->downloadUpdate();
        m_manager->downloadUpdate();
        QVERIFY(waitForLines(3));
        QVERIFY(m_log->lines.at(2).startsWith(QLatin1String("downloadFinished: ")));
        // The second call sent no request of its own.
        QCOMPARE(m_server->requestsTo("GET", "/dl/linux/Glarewell-9.0.deb").size(), 1);
    }

    void downloadWithoutOfferIsIgnored()
    {
        m_manager->downloadUpdate();
        QVERIFY(!m_manager->isDownloading());
        QTest::qWait(50);
        // With no offer nothing happens: no signal, no request.
        QVERIFY(m_log->lines.isEmpty());
        QVERIFY(m_server->requests().isEmpty());
    }

    void serverThatNeverAnswers()
    {
        // 300 ms, reported in the message as 1 second.
        m_manager->setManifestTimeoutMs(300);
        // The first request is swallowed; the next one is answered.
        const QByteArray manifest = json({{"version", UpdateManager::currentVersion()}});
        // Answers are given in order: the first request gets none, the second gets the manifest.
        m_server->route("GET", "/dl/linux/latest.json",
                        {CannedResponse::silent(), CannedResponse::json(200, manifest)});
        m_server->route("GET", "/dl/linux/latest.json.sig", 200, m_signer.signatureText(manifest));
        m_manager->checkForUpdates();
        QVERIFY(waitForLines(2));
        QCOMPARE(m_log->lines.at(1), QStringLiteral("checkFailed: The update server did not answer within 1 second."));
        QVERIFY(!m_manager->isChecking());
        // The check that hung does not block the next one.
        m_manager->checkForUpdates();
        QVERIFY(waitForLines(4));
        QCOMPARE(m_log->lines.mid(2), (QStringList{QStringLiteral("checkStarted"),
                                                   QStringLiteral("upToDate: ") + UpdateManager::currentVersion()}));
    }

    void networkManagerGoesFirst()
    {
        // The window's children go in order of creation, so the network manager may be destroyed while a check and
        // a download are still open.
        CannedResponse stalled = CannedResponse::json(200, installerBytes(3000));
        // Stops after 100 bytes, so the download stays open.
        stalled.stallAfterBytes = 100;
        m_server->route("GET", "/dl/linux/Glarewell-9.0.deb", {stalled});
        QVERIFY(offer(json({{"version", "9.0"}, {"file", "Glarewell-9.0.deb"}})));
        // Only now: offering served the manifest on the same route, which would answer the second check too.
        m_server->route("GET", "/dl/linux/latest.json", {CannedResponse::silent()});
        m_manager->checkForUpdates();
        m_manager->downloadUpdate();
        // Manifest, signature, installer, then the second manifest.
        QVERIFY(m_server->waitForRequests(4));
        QVERIFY(m_manager->isChecking() && m_manager->isDownloading());
        // The manager must see both transfers end when the network manager it was given is
        // destroyed.
        m_network.reset();
        QVERIFY(!m_manager->isChecking());
        QVERIFY(!m_manager->isDownloading());
        // Destroying the manager afterwards must not touch the destroyed network manager.
        m_manager.reset();
    }

    void progressReports_data()
    {
        QTest::addColumn<bool>("unknownLength");
        QTest::newRow("size announced") << false;
        QTest::newRow("size unknown") << true;
    }
    void progressReports()
    {
        QFETCH(bool, unknownLength);
        const QByteArray body = installerBytes(256 * 1024);
        CannedResponse answer = CannedResponse::json(200, body);
        // Four 64 KiB pieces, so at least three reports can fall between them.
        answer.chunkBytes = 64 * 1024;
        answer.chunkIntervalMs = 150; // the network layer reports progress at most every 100 ms
        answer.unknownLength = unknownLength;
        m_server->route("GET", "/dl/linux/Glarewell-9.0.deb", {answer});
        QVERIFY(offer(json({{"version", "9.0"}, {"file", "Glarewell-9.0.deb"}, {"sha256", sha256Hex(body)}})));
        m_manager->downloadUpdate();
        QVERIFY(waitForLines(3));
        QVERIFY2(m_log->lines.at(2).startsWith(QLatin1String("downloadFinished: ")), qPrintable(m_log->lines.at(2)));

        // The pieces arrive apart, so there are reports on the way, each at least as far as the one before.
        const auto &progress = m_log->progress;
        QString seen;
        for (const auto &report : progress) {
            seen += QStringLiteral("%1/%2 ").arg(report.first).arg(report.second);
        }
        QVERIFY2(progress.size() >= 3, qPrintable(seen));
        for (qsizetype i = 1; i < progress.size(); ++i) {
            QVERIFY(progress.at(i).first >= progress.at(i - 1).first);
        }
        // The first report comes before the whole body has arrived.
        QVERIFY(progress.constFirst().first < body.size());
        QCOMPARE(progress.constLast().first, qint64(body.size()));
        // The last report is left out, as it may carry the final size as its total; the others
        // carry the announced size, or a total below 1 when none was announced.
        for (qsizetype i = 0; i + 1 < progress.size(); ++i) {
            if (unknownLength) {
                QVERIFY(progress.at(i).second < 1);
            } else {
                QCOMPARE(progress.at(i).second, qint64(body.size()));
            }
        }
    }

private:
    std::unique_ptr<RecordingHttpServer> m_server;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<UpdateManager> m_manager;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QTemporaryDir> m_storeFolder;
    std::unique_ptr<QSettings> m_store;
    std::unique_ptr<UpdateLog> m_log;
    // One key pair for the test object; init gives its public key to each new manager.
    ManifestSigner m_signer;
};

// Network and files only, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(TestUpdateManager)
#include "tst_updatemanager.moc"
