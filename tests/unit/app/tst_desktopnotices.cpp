#include "TempStore.h"
#include "app/MainWindow.h"
#include "app/pages/SettingsPage.h"
#include "platform/fake/FakePlatform.h"
#include "state/Clock.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QtTest>

namespace {

using Feature = DesktopSupport::Feature;
using Level = DesktopSupport::Level;

QList<QMessageBox *> visibleBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible()) {
            boxes.append(box);
        }
    }
    return boxes;
}

void describeSway(DesktopSupport &desktop)
{
    desktop.desktop = QStringLiteral("sway or another wlroots compositor");
    desktop.key = QStringLiteral("wlroots");
    desktop.set(Feature::Filter, Level::Unavailable, {}, QStringLiteral("Not yet available on sway."));
    desktop.set(Feature::IdleTime, Level::Working, QStringLiteral("org_kde_kwin_idle"));
    desktop.set(Feature::Shortcuts, Level::Unavailable, {}, QStringLiteral("No shortcuts here."));
}

} // namespace

// What the window says about the desktop it runs on: the Settings page's "This desktop" card, the notice at the
// first start in a session that lacks something important, and what closing the window does without a tray (the
// offscreen platform has none).
class TestDesktopNotices : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        for (QMessageBox *box : visibleBoxes()) {
            box->close();
        }
    }

    void cardListsEveryService()
    {
        TempStore store;
        FakePlatform platform;
        describeSway(platform.services().desktop);
        MainWindow window(platform.services(), &m_clock);
        QGridLayout *rows = window.settingsPage()->desktopRows();
        QVERIFY(rows);
        // The platform's three rows and the window's own about the tray.
        QCOMPARE(rows->rowCount(), 4);
        const QStringList expected[] = {
            {QStringLiteral("Screen filter"), QStringLiteral("Not available"),
             QStringLiteral("Not yet available on sway.")},
            {QStringLiteral("Idle time"), QStringLiteral("Working"), QString()},
            {QStringLiteral("Shortcuts"), QStringLiteral("Not available"), QStringLiteral("No shortcuts here.")},
            {QStringLiteral("Tray icon"), QStringLiteral("Not available"),
             QStringLiteral("Glarewell keeps running when its window closes; start it again from the application menu "
                            "to open the window.")}};
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 3; ++column) {
                auto *label = qobject_cast<QLabel *>(rows->itemAtPosition(row, column)->widget());
                QVERIFY(label);
                QCOMPARE(label->text(), expected[row].at(column));
            }
        }
    }

    // A platform that describes no desktop (Windows, the tests' fake) gets no card.
    void noCardWithoutDescription()
    {
        TempStore store;
        FakePlatform platform;
        MainWindow window(platform.services(), &m_clock);
        QVERIFY(!window.settingsPage()->desktopRows());
        QVERIFY(visibleBoxes().isEmpty());
    }

    // The notice comes at the first start in a kind of session that lacks something important, once; a session
    // that lacks nothing important gets none.
    void noticeOncePerSessionKind_data()
    {
        QTest::addColumn<int>("idleLevel");
        QTest::addColumn<QList<int>>("boxesPerStart");
        QTest::newRow("idle time missing") << int(Level::Unavailable) << QList<int>{1, 0, 0};
        QTest::newRow("idle time limited") << int(Level::Limited) << QList<int>{1, 0};
    }

    void noticeOncePerSessionKind()
    {
        QFETCH(int, idleLevel);
        QFETCH(QList<int>, boxesPerStart);
        TempStore store;
        for (int boxes : boxesPerStart) {
            FakePlatform platform;
            DesktopSupport &desktop = platform.services().desktop;
            describeSway(desktop);
            desktop.set(Feature::IdleTime, Level(idleLevel), {}, QStringLiteral("Nobody tells."));
            MainWindow window(platform.services(), &m_clock);
            const QList<QMessageBox *> shown = visibleBoxes();
            QCOMPARE(shown.size(), boxes);
            if (boxes) {
                QVERIFY(shown.first()->informativeText().contains(
                    QStringLiteral("Screen filter: Not yet available on sway.")));
                QCOMPARE(shown.first()->informativeText().contains(QStringLiteral("Nobody tells.")),
                         idleLevel == int(Level::Unavailable));
            }
            cleanup();
        }
        // Another kind of session is told again.
        FakePlatform platform;
        describeSway(platform.services().desktop);
        platform.services().desktop.key = QStringLiteral("wayland");
        MainWindow window(platform.services(), &m_clock);
        QCOMPARE(visibleBoxes().size(), 1);
    }

    // Without a tray, closing the window hides it and the program keeps running; it says so the first time.
    void closingWithoutTrayKeepsRunning()
    {
        TempStore store;
        FakePlatform platform;
        MainWindow window(platform.services(), &m_clock);
        QVERIFY(!window.trayHintShown());
        for (int close = 0; close < 2; ++close) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(!window.close());
            QVERIFY(!window.isVisible());
            QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
            const QList<QMessageBox *> boxes = visibleBoxes();
            QCOMPARE(boxes.size(), close == 0 ? 1 : 0);
            if (!boxes.isEmpty()) {
                QCOMPARE(boxes.first()->text(),
                         QStringLiteral("Glarewell is still running, but this desktop shows no tray icon to reach it "
                                        "from."));
            }
            cleanup();
        }
    }

private:
    ManualClock m_clock{QDateTime(QDate(2026, 3, 14), QTime(10, 0))};
};

QTEST_MAIN(TestDesktopNotices)
#include "tst_desktopnotices.moc"
