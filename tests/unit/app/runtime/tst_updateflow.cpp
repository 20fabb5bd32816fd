/*
 * Tests UpdateFlow, which connects an UpdateManager's checks and downloads to a status label, a
 * check button and a progress bar, and passes a finished download to a fake installer launcher. A
 * local recording HTTP server serves a manifest signed by ManifestSigner and, when asked, the
 * installer in timed chunks. The manager holds the signer's public key. A ModalResponder answers
 * the message boxes the flow opens, and a sweeper timer closes any box no answer was set for, so a
 * wrong box fails the test instead of blocking it. Each test starts a check, answers boxes, and
 * then compares the label, the controls, the server requests, the installer launches and the
 * quitRequested signals.
 */
#include "ManifestSigner.h"
#include "ModalResponder.h"
#include "RecordingHttpServer.h"
#include "app/runtime/UpdateFlow.h"
#include "platform/fake/FakePlatform.h"
#include "update/UpdateManager.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// A manifest as the publisher writes it, with its "published" time and, unless given, a digest.
QByteArray json(QVariantMap map)
{
    // Every manifest gets the same fixed published time.
    map.insert(QStringLiteral("published"), QStringLiteral("2026-12-01T09:00:00Z"));
    if (!map.contains(QStringLiteral("sha256"))) {
        // Only the tests that never download rely on this default; the download tests pass
        // sha256Hex of the body they serve.
        map.insert(QStringLiteral("sha256"), QStringLiteral("0").repeated(64));
    }
    return QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact);
}

QByteArray sha256Hex(const QByteArray &data)
{
    // Lowercase hex, 64 characters, matching the digest format the manifests carry.
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// Read once; a manifest naming this version counts as up to date.
const QString kCurrent = UpdateManager::currentVersion();

} // namespace

// The main window's update flow on the Updates card: what a silent and a manual check show, the question
// before a download, the progress bar, and the hand-over to the installer or the warnings when it fails.
class TestUpdateFlow : public QObject {
    Q_OBJECT

private:
    void serveManifest(const QByteArray &body, int status = 200)
    {
        // Served through the signer, so the server answers both latest.json and latest.json.sig,
        // the two requests the question test expects.
        m_signer.serve(*m_server, "/dl/linux/latest.json", body, status);
    }
    // The installer, delivered in pieces so the download can be watched on its way.
    void serveInstaller(const QByteArray &body)
    {
        CannedResponse answer = CannedResponse::json(200, body);
        // One eighth of the body every 150 ms, so a download takes about eight intervals; for the
        // 400 KiB body that is 51200 bytes per chunk, which gives the bar time to sit between 0
        // and 100.
        answer.chunkBytes = body.size() / 8;
        answer.chunkIntervalMs = 150;
        m_server->route("GET", "/dl/linux/Glarewell-9.0.deb", {answer});
    }
    // Presses `button` on the next message box, noting the box's buttons and default button.
    void pressOnNextBox(QMessageBox::StandardButton button)
    {
        m_responder->answerMessage([this, button](QMessageBox *box) {
            m_boxButtons.append(box->standardButtons());
            // The box's buttons, default and format are read before the click, because clicking a
            // standard button closes the box; NoButton is recorded when the box has no default.
            m_boxDefaults.append(box->defaultButton() ? box->standardButton(box->defaultButton())
                                                      : QMessageBox::NoButton);
            m_boxFormats.append(box->textFormat());
            box->button(button)->click();
        });
    }
    bool waitForBoxes(int count) const
    {
        // The count covers all boxes seen since the test started, not only new ones, and the wait
        // gives up after 5 s.
        return QTest::qWaitFor([&] { return m_responder->messageTitles.size() >= count; }, 5000);
    }
    // The installer is expected in the temporary folder under the file name given in the manifest.
    QString installerPath() const { return QDir(m_folder.path()).filePath(QStringLiteral("Glarewell-9.0.deb")); }

private slots:
    void init()
    {
        QVERIFY(m_folder.isValid());
        m_server = std::make_unique<RecordingHttpServer>();
        m_network = std::make_unique<QNetworkAccessManager>();
        // The manager's base URL ends in /dl/linux/, so the manifest is fetched from
        // /dl/linux/latest.json.
        m_manager = std::make_unique<UpdateManager>(m_network.get(), m_server->url(QStringLiteral("/dl/linux/")));
        m_manager->setPublicKey(m_signer.publicKey());
        m_installer = std::make_unique<FakeInstallerLauncher>();
        m_installer->folder = m_folder.path();
        // The label, button, bar and flow below are children of this widget, so resetting it in
        // cleanup deletes them all.
        m_window = std::make_unique<QWidget>();
        m_status = new QLabel(QStringLiteral("Current version: %1").arg(kCurrent), m_window.get());
        m_button = new QPushButton(QStringLiteral("Check for updates"), m_window.get());
        m_progress = new QProgressBar(m_window.get());
        m_progress->hide();
        m_flow = new UpdateFlow(*m_manager, *m_installer, m_window.get());
        m_flow->setControls(m_status, m_button, m_progress);
        // Counts quitRequested, which is emitted only once the installer has been started.
        m_quits = std::make_unique<QSignalSpy>(m_flow, &UpdateFlow::quitRequested);
        m_responder = std::make_unique<ModalResponder>();
        // Any box nobody expected is closed and noted, so that a wrong box fails the test instead of hanging it.
        m_unexpected.clear();
        m_sweeper = std::make_unique<QTimer>();
        connect(m_sweeper.get(), &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            // A modal widget is closed only while the responder reports idle, so boxes the test
            // answers are left alone.
            if (modal && m_responder->idle()) {
                auto *box = qobject_cast<QMessageBox *>(modal);
                m_unexpected.append(box ? box->text() : modal->windowTitle());
                modal->close();
            }
        });
        m_sweeper->start(50);
        m_boxButtons.clear();
        m_boxDefaults.clear();
        m_boxFormats.clear();
    }
    void cleanup()
    {
        // Any box the sweeper closed during the test fails it here, with the box texts joined into
        // the message.
        QVERIFY2(m_unexpected.isEmpty(), qPrintable(m_unexpected.join(QLatin1String(" / "))));
        m_sweeper.reset();
        m_responder.reset();
        m_quits.reset();
        // The window, and with it the flow that refers to the manager, goes before the manager.
        m_window.reset();
        m_manager.reset();
        m_network.reset();
        m_server.reset();
        m_installer.reset();
        // m_folder lasts for the whole run, so files left by one test are removed before the next
        // one starts.
        const QStringList left = QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : left) {
            QFile::remove(QDir(m_folder.path()).filePath(name));
        }
    }

    // A copy without an update key (or server) says on the Updates card that it does not look for updates.
    void withoutAKeyTheCardSaysSo_data()
    {
        QTest::addColumn<bool>("key");
        QTest::newRow("key") << true;
        QTest::newRow("no key") << false;
    }
    void withoutAKeyTheCardSaysSo()
    {
        QFETCH(bool, key);
        // A separate manager, so the key can be left out for one row.
        UpdateManager manager(m_network.get(), m_server->url(QStringLiteral("/dl/linux/")));
        if (key) {
            manager.setPublicKey(m_signer.publicKey());
        }
        UpdateFlow flow(manager, *m_installer, m_window.get());
        QLabel status(QStringLiteral("Current version: %1").arg(kCurrent));
        flow.setControls(&status, nullptr, nullptr);
        // Without a key, the flow appends the explanation to the label's existing text as soon as
        // the controls are set.
        QCOMPARE(status.text(), key ? QStringLiteral("Current version: %1").arg(kCurrent)
                                    : QStringLiteral("Current version: %1. This copy has no update server or key, so "
                                                     "it does not look for updates.")
                                          .arg(kCurrent));
    }
    void checkResultOnTheCard_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<QString>("text");
        const QByteArray same = json({{"version", kCurrent}});
        const QByteArray broken("not a manifest");
        QTest::newRow("manual, up to date")
            << true << 200 << same << QStringLiteral("You already have the latest version (%1).").arg(kCurrent);
        QTest::newRow("manual, failed") << true << 200 << broken
                                        << "Update check failed: The update manifest could not be read.";
        // The expected text has a {manifest} placeholder, which is replaced with the manager's
        // real manifest URL before the comparison.
        QTest::newRow("manual, server error")
            << true << 500 << QByteArray("{}")
            << "Update check failed: Error transferring {manifest} - server replied: Internal Server Error";
        // A silent check that finds nothing new or fails changes nothing visible.
        QTest::newRow("silent, up to date") << false << 200 << same << "Current version: " + kCurrent;
        QTest::newRow("silent, failed") << false << 200 << broken << "Current version: " + kCurrent;
    }
    void checkResultOnTheCard()
    {
        QFETCH(bool, manual);
        QFETCH(int, status);
        QFETCH(QByteArray, manifest);
        QFETCH(QString, text);
        serveManifest(manifest, status);
        QSignalSpy finished(m_manager.get(), &UpdateManager::upToDate);
        QSignalSpy failed(m_manager.get(), &UpdateManager::checkFailed);
        // A manual check disables the button at once; a silent check leaves it enabled.
        m_flow->startUpdateCheck(manual);
        QCOMPARE(m_button->isEnabled(), !manual);
        // Waits until exactly one of the two results has arrived.
        QTRY_COMPARE(finished.size() + failed.size(), 1);
        QCOMPARE(m_status->text(), text.replace(QLatin1String("{manifest}"), m_manager->manifestUrl().toString()));
        QVERIFY(m_button->isEnabled());
        QVERIFY(!m_flow->isManualCheck());
        QVERIFY(m_progress->isHidden());
    }

    void manualCheckInFlight()
    {
        // A silent route never answers, so the check stays in flight for the assertions below.
        m_server->route("GET", "/dl/linux/latest.json", {CannedResponse::silent()});
        m_flow->startUpdateCheck(true);
        QCOMPARE(m_status->text(), QStringLiteral("Checking for updates..."));
        QVERIFY(!m_button->isEnabled());
        QVERIFY(m_flow->isManualCheck());
    }

    void question_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("text");
        // With notes, the box reads head, a blank line, the notes with their markup kept as text,
        // and then the tail; without notes, the tail follows the head directly.
        const QString head = QStringLiteral("Glarewell 9.0 is available. You have version %1.").arg(kCurrent);
        const QString tail =
            QStringLiteral("\n\nDownload and install it now? Glarewell will close to finish the update.");
        QTest::newRow("with notes") << "Faster start.\n<b>Fixed</b> the tray."
                                    << head +
                                           "\n\nFaster start.\n<b>Fixed</b> "
                                           "the tray." +
                                           tail;
        QTest::newRow("without notes") << "" << head + tail;
    }
    void question()
    {
        QFETCH(QString, notes);
        QFETCH(QString, text);
        serveManifest(json({{"version", "9.0"}, {"file", "Glarewell-9.0.deb"}, {"notes", notes}}));
        pressOnNextBox(QMessageBox::No);
        m_flow->startUpdateCheck(true);
        QVERIFY(waitForBoxes(1));
        QCOMPARE(m_responder->messageTitles, QStringList{QStringLiteral("Update available")});
        QCOMPARE(m_responder->messageTexts, QStringList{text});
        QCOMPARE(m_boxButtons, (QList<QMessageBox::StandardButtons>{QMessageBox::Yes | QMessageBox::No}));
        QCOMPARE(m_boxDefaults, (QList<QMessageBox::StandardButton>{QMessageBox::Yes}));
        // Texts from the server are never read as markup.
        QCOMPARE(m_boxFormats, (QList<Qt::TextFormat>{Qt::PlainText}));

        // No: the offer stays on the card and nothing is downloaded.
        QCOMPARE(m_status->text(), QStringLiteral("Version 9.0 is available (you have %1).").arg(kCurrent));
        QVERIFY(m_button->isEnabled());
        QVERIFY(m_progress->isHidden());
        QVERIFY(!m_flow->isInstalling());
        // Gives any download request time to reach the server before the request list is compared.
        QTest::qWait(100);
        QCOMPARE(m_server->requestLines(),
                 (QList<QByteArray>{"GET /dl/linux/latest.json", "GET /dl/linux/latest.json.sig"}));
    }

    void acceptedOfferIsInstalled()
    {
        // 400 KiB of body, sent in chunks of 51200 bytes.
        const QByteArray body(400 * 1024, 'g');
        serveManifest(json({{"version", "9.0"}, {"file", "Glarewell-9.0.deb"}, {"sha256", sha256Hex(body)}}));
        serveInstaller(body);
        pressOnNextBox(QMessageBox::Yes);
        m_flow->startUpdateCheck(false); // an offer is asked about whoever started the check
        QVERIFY(waitForBoxes(1));
        QVERIFY(m_flow->isInstalling());
        QCOMPARE(m_status->text(), QStringLiteral("Downloading version 9.0..."));
        QVERIFY(!m_button->isEnabled());
        QVERIFY(!m_progress->isHidden());

        // Part-way: the bar shows how far it is, and checks are ignored until the download ends.
        QTRY_VERIFY(m_progress->value() > 0);
        QVERIFY(m_progress->value() < 100);
        QCOMPARE(m_progress->maximum(), 100);
        // Both checks are ignored while the download runs; the single manifest request checked at
        // the end confirms this.
        m_flow->startUpdateCheck(true);
        m_flow->startUpdateCheck(false);
        QCOMPARE(m_status->text(), QStringLiteral("Downloading version 9.0..."));

        QTRY_COMPARE(m_installer->launched, QStringList{installerPath()});
        QCOMPARE(m_quits->size(), 1);
        QCOMPARE(m_status->text(), QStringLiteral("Update downloaded. Starting the installer..."));
        QCOMPARE(m_progress->value(), 100);
        QVERIFY(!m_flow->isInstalling());
        QCOMPARE(m_server->requestsTo("GET", "/dl/linux/latest.json").size(), 1);
        QFile saved(installerPath());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), body);
    }

    void installerNotStarted()
    {
        // The fake launcher records the path but reports that the installer was not started.
        m_installer->accepts = false;
        const QByteArray body(4096, 'i');
        serveManifest(json({{"version", "9.0"}, {"file", "Glarewell-9.0.deb"}, {"sha256", sha256Hex(body)}}));
        serveInstaller(body);
        pressOnNextBox(QMessageBox::Yes);
        // Acknowledges the second box, the one that reports the failure.
        m_responder->acknowledgeMessage();
        m_flow->startUpdateCheck(true);
        QVERIFY(waitForBoxes(2));
        QCOMPARE(m_responder->messageTitles.at(1), QStringLiteral("Update"));
        QCOMPARE(m_responder->messageTexts.at(1),
                 QStringLiteral("The installer was saved to:\n%1\n\nIt could not be started automatically, so please "
                                "run it manually.")
                     .arg(installerPath()));
        QCOMPARE(m_installer->launched, QStringList{installerPath()});
        QCOMPARE(m_quits->size(), 0);
        QCOMPARE(m_status->text(), QStringLiteral("The installer could not be started automatically."));
        QVERIFY(m_progress->isHidden());
        QVERIFY(m_button->isEnabled());
        // The verified installer stays where the message says.
        QVERIFY(QFile::exists(installerPath()));
    }

    void downloadFailed()
    {
        // The manifest carries the digest of "other", which does not match the body served, so the
        // download fails its integrity check.
        serveManifest(json({{"version", "9.0"}, {"file", "Glarewell-9.0.deb"}, {"sha256", sha256Hex("other")}}));
        serveInstaller(QByteArray(4096, 'i'));
        pressOnNextBox(QMessageBox::Yes);
        m_responder->acknowledgeMessage();
        m_flow->startUpdateCheck(true);
        QVERIFY(waitForBoxes(2));
        const QString reason = QStringLiteral("The downloaded installer failed its integrity check.");
        QCOMPARE(m_responder->messageTitles.at(1), QStringLiteral("Update"));
        QCOMPARE(m_responder->messageTexts.at(1), "The update could not be downloaded: " + reason);
        QCOMPARE(m_status->text(), "Update failed: " + reason);
        QVERIFY(m_progress->isHidden());
        QVERIFY(m_button->isEnabled());
        QVERIFY(!m_flow->isInstalling());
        QVERIFY(m_installer->launched.isEmpty());
        QCOMPARE(m_quits->size(), 0);
    }

    void progressBar_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        // An unknown or zero total sets the range to 0..0, and the value is not checked (-1).
        QTest::newRow("size unknown") << qint64(5000) << qint64(-1) << 0 << -1;
        QTest::newRow("size zero") << qint64(0) << qint64(0) << 0 << -1;
        QTest::newRow("start") << qint64(0) << qint64(200) << 100 << 0;
        // 50 of 200 is 25 percent.
        QTest::newRow("quarter") << qint64(50) << qint64(200) << 100 << 25;
        // 199 of 200 is 99.5 percent, which shows as 99.
        QTest::newRow("rounded down") << qint64(199) << qint64(200) << 100 << 99;
        QTest::newRow("done") << qint64(200) << qint64(200) << 100 << 100;
        // 3 GiB of 4 GiB gives 75; these sizes exceed the int range, so the percentage must be
        // computed in 64 bits.
        QTest::newRow("past 2 GiB") << qint64(3) * 1024 * 1024 * 1024 << qint64(4) * 1024 * 1024 * 1024 << 100 << 75;
    }
    void progressBar()
    {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(int, maximum);
        QFETCH(int, value);
        // The range and value are set first, so the test can see that the handler changes them.
        m_progress->setRange(0, 100);
        m_progress->setValue(10);
        m_flow->handleUpdateDownloadProgress(received, total);
        QCOMPARE(m_progress->minimum(), 0);
        QCOMPARE(m_progress->maximum(), maximum);
        if (value >= 0) {
            QCOMPARE(m_progress->value(), value);
        }
    }

    void firstCheckIsSilent()
    {
        serveManifest(json({{"version", kCurrent}}));
        m_flow->scheduleFirstCheck();
        QTimer *timer = m_flow->firstCheckTimer();
        QVERIFY(timer->isActive());
        QVERIFY(timer->isSingleShot());
        QCOMPARE(timer->interval(), 5000);
        // Restarting with 10 ms keeps the timer single-shot and skips the five-second wait.
        timer->start(10); // no need to wait the five seconds here
        QVERIFY(m_server->waitForRequests(1));
        QSignalSpy finished(m_manager.get(), &UpdateManager::upToDate);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(m_status->text(), "Current version: " + kCurrent);
        QVERIFY(m_button->isEnabled());
    }

    // setControls is never called here, so every handler runs with no label, button or bar.
    void cardNotBuiltYet()
    {
        // Before the card exists, results change nothing and do not fail.
        UpdateFlow flow(*m_manager, *m_installer, m_window.get());
        flow.startUpdateCheck(true);
        flow.handleCheckStarted();
        flow.handleUpToDate(kCurrent);
        flow.handleCheckFailed(QStringLiteral("offline"));
        flow.handleUpdateDownloadProgress(10, 100);
        QVERIFY(!flow.isManualCheck());
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<RecordingHttpServer> m_server;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<UpdateManager> m_manager;
    ManifestSigner m_signer;
    std::unique_ptr<FakeInstallerLauncher> m_installer;
    std::unique_ptr<QWidget> m_window;
    QLabel *m_status = nullptr;
    QPushButton *m_button = nullptr;
    QProgressBar *m_progress = nullptr;
    UpdateFlow *m_flow = nullptr;
    std::unique_ptr<QSignalSpy> m_quits;
    std::unique_ptr<ModalResponder> m_responder;
    std::unique_ptr<QTimer> m_sweeper;
    QStringList m_unexpected;
    QList<QMessageBox::StandardButtons> m_boxButtons;
    QList<QMessageBox::StandardButton> m_boxDefaults;
    QList<Qt::TextFormat> m_boxFormats;
};

QTEST_MAIN(TestUpdateFlow)
#include "tst_updateflow.moc"
