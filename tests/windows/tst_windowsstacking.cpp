#include "platform/windows/WindowsWindowStacking.h"

#include <QWindow>
#include <QtTest>
#include <windows.h>

// Real windows of the system's platform plugin: kept on top, and passed through by the mouse.
class TestWindowsStacking : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows")); }

    void keptOnTop()
    {
        QWindow window;
        window.setGeometry(100, 100, 200, 150);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        HWND handle = reinterpret_cast<HWND>(window.winId());
        QVERIFY(!(GetWindowLongPtrW(handle, GWL_EXSTYLE) & WS_EX_TOPMOST));
        WindowsWindowStacking stacking;
        stacking.keepAbove(&window);
        QVERIFY(GetWindowLongPtrW(handle, GWL_EXSTYLE) & WS_EX_TOPMOST);
    }

    // The point over the window finds the window until it is made transparent to input; then it finds what lies
    // below.
    void mousePassesThrough()
    {
        QWindow window;
        window.setGeometry(300, 200, 200, 150);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        HWND handle = reinterpret_cast<HWND>(window.winId());
        const POINT centre{400, 275};
        QTRY_COMPARE(WindowFromPoint(centre), handle);
        WindowsWindowStacking stacking;
        stacking.setInputTransparent(&window);
        const LONG_PTR style = GetWindowLongPtrW(handle, GWL_EXSTYLE);
        QVERIFY(style & WS_EX_LAYERED);
        QVERIFY(style & WS_EX_TRANSPARENT);
        QTRY_VERIFY(WindowFromPoint(centre) != handle);
        // Still shown, fully opaque.
        BYTE alpha = 0;
        DWORD flags = 0;
        QVERIFY(GetLayeredWindowAttributes(handle, nullptr, &alpha, &flags));
        QCOMPARE(int(alpha), 255);
        QVERIFY(IsWindowVisible(handle));
    }

    void ownWindowActive()
    {
        WindowsWindowStacking stacking;
        QWindow window;
        window.setGeometry(50, 50, 100, 100);
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(stacking.ownWindowActive());
    }
};

QTEST_MAIN(TestWindowsStacking)
#include "tst_windowsstacking.moc"
