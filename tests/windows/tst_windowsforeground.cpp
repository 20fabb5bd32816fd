#include "platform/windows/WindowsForegroundWindow.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>
#include <windows.h>

// The window in front, read from the system: the program's own, and another program's.
class TestWindowsForeground : public QObject {
    Q_OBJECT

private slots:
    void shellClasses_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<bool>("shell");
        QTest::newRow("desktop") << "Progman" << true;
        QTest::newRow("desktop worker") << "WorkerW" << true;
        QTest::newRow("taskbar") << "Shell_TrayWnd" << true;
        QTest::newRow("second taskbar") << "Shell_SecondaryTrayWnd" << true;
        QTest::newRow("icon list") << "SysListView32" << true;
        QTest::newRow("case matters") << "progman" << false;
        QTest::newRow("a program") << "Notepad" << false;
        QTest::newRow("none") << "" << false;
    }

    void shellClasses()
    {
        QFETCH(QString, className);
        QFETCH(bool, shell);
        QCOMPARE(WindowsForegroundWindow::isShellClass(className), shell);
    }

    void ownProcessName()
    {
        QCOMPARE(WindowsForegroundWindow::processImageName(GetCurrentProcessId()),
                 QStringLiteral("tst_windowsforeground.exe"));
        QVERIFY(WindowsForegroundWindow::processImageName(0).isEmpty());
        QVERIFY(WindowsForegroundWindow::processImageName(0x7ffffff0).isEmpty());
    }

    // Another program comes to the front: its process, class, title, rectangle and monitor are read.
    void anotherProgramInFront()
    {
        WindowsForegroundWindow source;
        QSignalSpy changed(&source, &ForegroundWindowSource::changed);
        QProcess notepad;
        notepad.start(QStringLiteral("notepad.exe"), {});
        QVERIFY(notepad.waitForStarted(20000));
        QTRY_VERIFY_WITH_TIMEOUT(
            source.foregroundWindow() && source.foregroundWindow()->processName == QLatin1String("notepad.exe"), 30000);
        const ForegroundWindow front = *source.foregroundWindow();
        QVERIFY(!front.ownProcess);
        QCOMPARE(front.processId, qint64(notepad.processId()));
        QCOMPARE(front.className, QStringLiteral("Notepad"));
        QVERIFY2(front.title.contains(QLatin1String("Notepad")), qPrintable(front.title));
        RECT rect{};
        QVERIFY(GetWindowRect(reinterpret_cast<HWND>(front.id), &rect));
        QCOMPARE(front.frame, QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)));
        QVERIFY(!front.screen.isNull());
        QVERIFY(front.screen.intersects(front.frame));
        QVERIFY(!front.desktopOrShell);
        QVERIFY(!front.minimized);
        // Moved: the new rectangle is read.
        QVERIFY(MoveWindow(reinterpret_cast<HWND>(front.id), 40, 60, 500, 300, TRUE));
        QTRY_COMPARE_WITH_TIMEOUT(source.foregroundWindow()->frame, QRect(40, 60, 500, 300), 10000);
        // The system's event for the window in front reaches the source through its hook; one for another window
        // does not. (Raised here by the test: Wine passes no window events from one process to another, which
        // Windows does; the program also looks every two seconds.)
        changed.clear();
        NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, GetDesktopWindow(), OBJID_WINDOW, CHILDID_SELF);
        QTest::qWait(300);
        QCOMPARE(changed.size(), 0);
        NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, reinterpret_cast<HWND>(front.id), OBJID_WINDOW, CHILDID_SELF);
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, 5000);

        notepad.kill();
        notepad.waitForFinished(10000);
    }
};

QTEST_MAIN(TestWindowsForeground)
#include "tst_windowsforeground.moc"
