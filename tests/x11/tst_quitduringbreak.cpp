#include "TempStore.h"
#include "app/MainWindow.h"
#include "app/runtime/AppRuntime.h"
#include "platform/fake/FakePlatform.h"
#include "state/AppAction.h"
#include "state/Clock.h"
#include "ui/breaks/ReminderDialog.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

// A request to quit (the tray's "Quit", `glarewell --quit` from the installer or the user) ends the program also
// while a break that holds the computer is open: the break refuses to be closed by the user, not by the program.
// On a real windowing system (here the X session), where Qt's quit first asks every window to close.
class TestQuitDuringBreak : public QObject {
    Q_OBJECT

private slots:
    void quitEndsAnEnforcedBreak_data()
    {
        QTest::addColumn<bool>("resumeAllowed");
        QTest::newRow("break that holds the computer") << false;
        QTest::newRow("break the user may end") << true;
    }

    void quitEndsAnEnforcedBreak()
    {
        QFETCH(bool, resumeAllowed);
        TempStore store;
        FakePlatform platform;
        ManualClock clock(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
        MainWindow window(platform.services(), &clock);
        window.runtime().state().setRelaxAllowResumeEnabled(resumeAllowed);

        bool breakOpen = false;
        bool timedOut = false;
        QTimer::singleShot(0, &window, [&window] { window.runtime().perform(AppAction{AppAction::Kind::StartRelax}); });
        QTimer::singleShot(300, &window, [&] {
            auto *dialog = qobject_cast<ReminderDialog *>(QApplication::activeModalWidget());
            breakOpen = dialog && dialog->isVisible();
            window.quitFromTray();
        });
        // Should the request be refused, the test ends the break itself rather than hang, and fails.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, this, [&timedOut] {
            timedOut = true;
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                dialog->done(QDialog::Rejected);
            }
            QCoreApplication::exit(1);
        });
        watchdog.start(5000);
        const int result = QApplication::exec();
        QVERIFY(breakOpen);
        QVERIFY(!timedOut);
        QCOMPARE(result, 0);
        QCOMPARE(ReminderDialog::blockingDialogCount(), 0);
    }
};

QTEST_MAIN(TestQuitDuringBreak)
#include "tst_quitduringbreak.moc"
