/*
 * Opens the exercise and vision-test dialogs from each page that offers them and checks the
 * dashboard texts after state changes. A ModalResponder is given one answer per expected modal
 * before it opens. It records each dialog's title, class and parent, and idle() shows that every
 * queued answer was used. Each test builds its own temporary store, fake platform and window.
 * Dashboard texts are mostly read with QTRY, because they update in a later event-loop turn.
 */
#include "ModalResponder.h"
#include "TempStore.h"
#include "app/MainWindow.h"
#include "app/pages/DashboardPage.h"
#include "app/pages/ExercisesPage.h"
#include "app/pages/ProtectPage.h"
#include "app/pages/protect/FocusVisionTab.h"
#include "app/runtime/AppRuntime.h"
#include "platform/fake/FakePlatform.h"
#include "state/AppState.h"
#include "state/AutoPause.h"
#include "state/Clock.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

// The main window opens the exercise and vision-test dialogs from every page that offers them, and its refresh
// keeps the dashboard current.
class TestMainWindowDialogs : public QObject {
    Q_OBJECT

private slots:
    void visionDialogs_data()
    {
        // The test index is both the VisionTest value and the position among each page's vision
        // buttons. Amsler Grid and astigmatism share a dialog class.
        QTest::addColumn<int>("test");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("className");
        QTest::newRow("0 Amsler") << 0 << QStringLiteral("Amsler Grid") << QStringLiteral("VisionChartDialog");
        QTest::newRow("1 astigmatism") << 1 << QStringLiteral("Astigmatism Test")
                                       << QStringLiteral("VisionChartDialog");
        QTest::newRow("2 acuity") << 2 << QStringLiteral("Visual Acuity Test") << QStringLiteral("AcuityTestDialog");
        QTest::newRow("3 colour") << 3 << QStringLiteral("Color Vision Test") << QStringLiteral("ColorVisionDialog");
    }

    // Each test opens modally on the main window, from the window itself, the dashboard and the Protect page.
    void visionDialogs()
    {
        QFETCH(int, test);
        QFETCH(QString, title);
        QFETCH(QString, className);
        TempStore store;
        FakePlatform platform;
        MainWindow window(platform.services(), &m_clock);
        ModalResponder responder;
        // One dismissal for each of the three routes below. Without them a modal would stay open
        // and the test would hang.
        for (int i = 0; i < 3; ++i) {
            responder.dismissDialog();
        }
        window.openVisionDialog(static_cast<VisionTest>(test));
        QTest::mouseClick(window.dashboardPage()->visionButtons().at(test), Qt::LeftButton);
        QTest::mouseClick(window.protectPage()->focusVisionTab()->visionButtons().at(test), Qt::LeftButton);
        QVERIFY(responder.idle());
        QCOMPARE(responder.dialogTitles, QStringList({title, title, title}));
        QCOMPARE(responder.dialogClasses, QStringList({className, className, className}));
        // Each route must open its dialog on the main window, not on the page that was clicked.
        for (QWidget *parent : responder.dialogParents) {
            QCOMPARE(parent, &window);
        }
    }

    // "Start Exercise" opens the exercise on the main window; a completed exercise shows on the dashboard.
    void exerciseDialog()
    {
        TempStore store;
        FakePlatform platform;
        MainWindow window(platform.services(), &m_clock);
        const QList<ExerciseInfo> exercises = AppState::exercises();
        ModalResponder responder;
        // A dismissal is queued before each click, so the modal that click opens has an answer
        // waiting.
        for (int i = 0; i < exercises.size(); ++i) {
            responder.dismissDialog();
            QTest::mouseClick(window.exercisesPage()->startButtons().at(i), Qt::LeftButton);
        }
        QVERIFY(responder.idle());
        QStringList titles;
        for (const ExerciseInfo &exercise : exercises) {
            titles.append(exercise.title);
        }
        QCOMPARE(responder.dialogTitles, titles);
        QCOMPARE(responder.dialogClasses.first(), QStringLiteral("ExerciseDialog"));
        QCOMPARE(responder.dialogParents.first(), &window);
        // Dismissing a dialog completes nothing, so the count stays 0 until completeExercise is
        // called directly.
        QCOMPARE(window.state().exercisesCompletedToday(), 0); // dismissed dialogs count nothing

        QCOMPARE(window.dashboardPage()->exercisesValue()->text(), QStringLiteral("0"));
        window.state().completeExercise();
        QTRY_COMPARE(window.dashboardPage()->exercisesValue()->text(), QStringLiteral("1"));
    }

    // The dashboard's buttons toggle protection and switch pages, and its texts follow in the same event-loop turn.
    void dashboardButtons()
    {
        TempStore store;
        FakePlatform platform;
        MainWindow window(platform.services(), &m_clock);
        DashboardPage *dashboard = window.dashboardPage();
        const bool before = window.state().protectionEnabled();
        // The expected texts depend on the starting state, so the test works whether protection
        // started on or off.
        QTest::mouseClick(dashboard->protectionButton(), Qt::LeftButton);
        QCOMPARE(window.state().protectionEnabled(), !before);
        QTRY_COMPARE(dashboard->stateValue()->text(), before ? QStringLiteral("Inactive") : QStringLiteral("Active"));
        QCOMPARE(dashboard->protectionButton()->text(),
                 before ? QStringLiteral("Enable Protection") : QStringLiteral("Disable Protection"));

        QTest::mouseClick(dashboard->adjustSettingsButton(), Qt::LeftButton);
        // Adjust Settings shows page 1 and Open Exercises shows page 2, and the navigation button
        // at the same index is checked. switchPage(0) goes back to the dashboard between the two
        // clicks.
        QCOMPARE(window.pageStack()->currentIndex(), 1);
        QVERIFY(window.navigationGroup()->button(1)->isChecked());
        window.switchPage(0);
        QTest::mouseClick(dashboard->openExercisesButton(), Qt::LeftButton);
        QCOMPARE(window.pageStack()->currentIndex(), 2);
        QVERIFY(window.navigationGroup()->button(2)->isChecked());

        window.state().setRelaxIntervalMinutes(90);
        // left(12) is exactly the length of "Every 90 min", so any text after it is ignored.
        QTRY_COMPARE(dashboard->relaxTiming()->text().left(12), QStringLiteral("Every 90 min"));
    }

    // A pause for a full-screen program reaches the dashboard's texts without any settings change.
    void dashboardFollowsTheAutoPause()
    {
        TempStore store;
        FakePlatform platform;
        MainWindow window(platform.services(), &m_clock);
        window.state().setFullScreenAutoPauseEnabled(true);
        window.state().setProtectionEnabled(true);
        DashboardPage *dashboard = window.dashboardPage();
        QCOMPARE(dashboard->stateValue()->text(), QStringLiteral("Active"));

        // The pause is set directly, without a foreground report or a settings change. The
        // dashboard must still show "Auto-paused" and the full-screen reason.
        window.runtime().autoPause().setPaused(true);
        QTRY_COMPARE(dashboard->stateValue()->text(), QStringLiteral("Auto-paused"));
        QVERIFY(dashboard->paletteLine()->text().endsWith(QStringLiteral(" • Full-screen app detected")));
        QVERIFY(dashboard->explanationText()->text().endsWith(
            QStringLiteral("Protection is temporarily paused for a full-screen app.")));

        // clear() ends the pause, and the full-screen wording leaves the palette line.
        window.runtime().autoPause().clear();
        QTRY_COMPARE(dashboard->stateValue()->text(), QStringLiteral("Active"));
        QVERIFY(!dashboard->paletteLine()->text().contains(QStringLiteral("Full-screen")));
    }

private:
    // Default-constructed. Unlike the other test files, it is given no fixed time.
    ManualClock m_clock;
};

QTEST_MAIN(TestMainWindowDialogs)
#include "tst_mainwindowdialogs.moc"
