/*
 * Runs the whole update path against a local HTTP server: a signed manifest and a slowly streamed
 * installer are served there, the main window is built with environment variables pointing its
 * updater at that server and at the signer's public key, and the test clicks through the Settings
 * page. A ModalResponder clicks Yes on the update question only once it is exposed. The test then
 * watches the status label, progress bar and button, and checks that the fake installer launcher
 * received the downloaded file byte for byte and that the window closed.
 */
#include "ManifestSigner.h"
#include "ModalResponder.h"
#include "RecordingHttpServer.h"
#include "TempStore.h"
#include "app/MainWindow.h"
#include "app/pages/SettingsPage.h"
#include "app/runtime/UpdateFlow.h"
#include "platform/fake/FakePlatform.h"
#include "state/Clock.h"
#include "update/UpdateManager.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// A user on a real desktop updates from the Settings page: the check finds a newer version on the download
// server, the question is answered with Yes, the progress bar runs, and the verified installer is handed over
// before the program quits.
class TestUpdateX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("needs the X session");
        }
    }

    void updateFromTheSettingsPage()
    {
        RecordingHttpServer server;
        QVERIFY(server.isListening());
        QByteArray installer(900 * 1024, Qt::Uninitialized);
        for (qsizetype i = 0; i < installer.size(); ++i) {
            // The pattern repeats every 253 bytes, which does not divide the 76800-byte chunk
            // size, so a repeated or reordered chunk would fail the byte comparison at the end.
            installer[i] = static_cast<char>(i % 253);
        }
        const QVariantMap manifest{{"version", "9.0"},
                                   {"file", "Glarewell-9.0.deb"},
                                   {"sha256", QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex()},
                                   {"notes", "Quicker start-up."},
                                   {"published", "2026-12-01T09:00:00Z"}};
        const ManifestSigner publisher;
        // Signed with the key whose public half is handed to the window below.
        publisher.serve(server, "/dl/linux/latest.json", QJsonDocument::fromVariant(manifest).toJson());
        CannedResponse slow = CannedResponse::json(200, installer);
        // 12 chunks of 76800 bytes, 150 ms apart, spread the download over more than one and a
        // half seconds, long enough to see the bar part-filled.
        slow.chunkBytes = installer.size() / 12;
        slow.chunkIntervalMs = 150;
        server.route("GET", "/dl/linux/Glarewell-9.0.deb", {slow});

        TempStore store;
        FakePlatform platform;
        QTemporaryDir folder;
        // The download lands here, and the fake launcher records the path it is given.
        platform.installer->folder = folder.path();
        ManualClock clock{QDateTime(QDate(2026, 3, 14), QTime(10, 0))};
        qputenv("GLAREWELL_UPDATE_BASE_URL", server.url(QStringLiteral("/dl/linux/")).toEncoded());
        qputenv("GLAREWELL_UPDATE_PUBLIC_KEY", publisher.publicKeyBase64().toLatin1());
        MainWindow window(platform.services(), &clock);
        // Cleared right after construction, so the window must read both values while it is being
        // built.
        qputenv("GLAREWELL_UPDATE_BASE_URL", QByteArray());
        qputenv("GLAREWELL_UPDATE_PUBLIC_KEY", QByteArray());

        // The silent check is due five seconds after start; here the user is quicker.
        QTimer *firstCheck = window.updateFlow()->firstCheckTimer();
        QVERIFY(firstCheck->isActive());
        QCOMPARE(firstCheck->interval(), 5000);
        // Stopped so that only the click triggers a check; the final assertion counts exactly one
        // manifest request.
        firstCheck->stop();

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The fifth navigation button, index 4, is expected to open the Settings page.
        QTest::mouseClick(window.navigationGroup()->button(4), Qt::LeftButton);
        QCOMPARE(window.pageStack()->currentIndex(), 4);
        SettingsPage *page = window.settingsPage();
        QLabel *status = page->updateStatusLabel();
        QProgressBar *progress = page->updateProgress();
        QPushButton *check = page->checkUpdatesButton();
        QCOMPARE(status->text(), QStringLiteral("Current version: %1").arg(UpdateManager::currentVersion()));
        QVERIFY(progress->isHidden());
        // Walks up to the nearest scroll area and scrolls the button into view, so the real mouse
        // click lands on it.
        for (QWidget *up = check->parentWidget(); up; up = up->parentWidget()) {
            if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
                scroll->ensureWidgetVisible(check);
                break;
            }
        }

        ModalResponder responder;
        bool questionOnScreen = false;
        // Yes is clicked once the question is really on screen.
        responder.answerMessage([&](QMessageBox *box) {
            // Parented to the box, so polling stops when the box is destroyed.
            auto *poll = new QTimer(box);
            connect(poll, &QTimer::timeout, box, [&questionOnScreen, box] {
                // The flag makes sure Yes is clicked only once, however often the timer fires
                // afterwards.
                if (box->windowHandle() && box->windowHandle()->isExposed() && !questionOnScreen) {
                    questionOnScreen = true;
                    QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
                }
            });
            poll->start(20);
        });
        QTest::mouseClick(check, Qt::LeftButton);
        // Exactly one question, with this title, must have been shown.
        QTRY_COMPARE(responder.messageTitles, QStringList{QStringLiteral("Update available")});
        QTRY_VERIFY(questionOnScreen);
        QVERIFY(responder.messageTexts.constFirst().contains(QLatin1String("Glarewell 9.0 is available.")));
        QVERIFY(responder.messageTexts.constFirst().contains(QLatin1String("Quicker start-up.")));

        // On its way: the bar is on screen and part-filled, the button waits.
        QTRY_COMPARE(status->text(), QStringLiteral("Downloading version 9.0..."));
        QVERIFY(!check->isEnabled());
        QTRY_VERIFY(progress->isVisible() && progress->value() > 0);
        // Below 100 shows the bar was seen mid-download, not just at the end.
        QVERIFY(progress->value() < 100);

        const QString path = QDir(folder.path()).filePath(QStringLiteral("Glarewell-9.0.deb"));
        // The launcher must receive exactly one path, the file in the download folder, within 10
        // s.
        QTRY_COMPARE_WITH_TIMEOUT(platform.installer->launched, QStringList{path}, 10000);
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), installer);
        // The program quits so the installer can replace it: the window closes instead of going to the tray.
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(server.requestsTo("GET", "/dl/linux/latest.json").size(), 1);
    }
};

QTEST_MAIN(TestUpdateX11)
#include "tst_updatex11.moc"
