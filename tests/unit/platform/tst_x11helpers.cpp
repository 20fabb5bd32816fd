/*
 * Tests three X11 helpers as plain functions fed with values, so rows of expected results drive
 * them without a display.
 */
#include "platform/linux/x11/X11ForegroundWindow.h"
#include "platform/linux/x11/X11GlobalHotkeys.h"

#include <QCoreApplication>
#include <QtTest>

// The parts of the X11 backend that need no server: which monitor a window belongs to, which keysyms a
// shortcut's key is looked up by, and the executable name of a process.
class TestX11Helpers : public QObject {
    Q_OBJECT

private slots:
    void nearestScreen_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("expected");
        // Two monitors side by side, of different sizes. A window straddling the border goes to
        // the screen holding more of it: 1800..2600 puts 120 px on the left and 680 on the right,
        // so right; 1500..2300 puts 420 on the left and 380 on the right, so left.
        const QRect left(0, 0, 1920, 1080);
        const QRect right(1920, 0, 1280, 1024);
        QTest::newRow("inside the left one") << QRect(100, 100, 800, 600) << left;
        QTest::newRow("mostly on the right one") << QRect(1800, 100, 800, 600) << right;
        QTest::newRow("mostly on the left one") << QRect(1500, 100, 800, 600) << left;
        QTest::newRow("full screen on the right") << right << right;
        QTest::newRow("off screen, nearest right") << QRect(3300, 100, 100, 100) << right;
        QTest::newRow("off screen above the left") << QRect(200, -500, 100, 100) << left;
    }
    void nearestScreen()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, expected);
        const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
        QCOMPARE(X11ForegroundWindow::nearestScreen(window, screens), expected);
        // With no screens at all the result is a null QRect.
        QVERIFY(X11ForegroundWindow::nearestScreen(window, {}).isNull());
    }

    void keysyms_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QList<quint32>>("keysyms");
        // Expected values are raw X11 keysyms; for a letter the lower-case keysym comes first,
        // e.g. Qt::Key_B gives 0x62 and then 0x42.
        QTest::newRow("F1") << int(Qt::Key_F1) << QList<quint32>{0xffbe};
        QTest::newRow("F24") << int(Qt::Key_F24) << QList<quint32>{0xffd5};
        QTest::newRow("space") << int(Qt::Key_Space) << QList<quint32>{0x20};
        QTest::newRow("letter: lower case first") << int(Qt::Key_B) << QList<quint32>{0x62, 0x42};
        QTest::newRow("digit") << int(Qt::Key_7) << QList<quint32>{0x37};
        QTest::newRow("punctuation") << int(Qt::Key_Comma) << QList<quint32>{0x2c};
        QTest::newRow("latin-1 letter") << int(Qt::Key_Adiaeresis) << QList<quint32>{0xe4, 0xc4};
        // Beyond Latin-1 a keysym is the Unicode code point plus 0x01000000: key 0x0416 gives
        // 0x01000416, listed after 0x01000436 for its lower-case form, as for letters above.
        QTest::newRow("beyond latin-1") << 0x0416 << QList<quint32>{0x01000436, 0x01000416};
        // An unknown key yields an empty list.
        QTest::newRow("unknown") << int(Qt::Key_unknown) << QList<quint32>{};
    }
    void keysyms()
    {
        QFETCH(int, key);
        QFETCH(QList<quint32>, keysyms);
        QCOMPARE(X11GlobalHotkeys::keysymsFor(key), keysyms);
    }

    void executableName()
    {
        const QString own = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        // The test's own pid must resolve to its binary's file name, while pid 0 and an impossible
        // id both give an empty string.
        QCOMPARE(X11ForegroundWindow::executableName(QCoreApplication::applicationPid()), own);
        QCOMPARE(X11ForegroundWindow::executableName(0), QString());
        // No process has this id (beyond the kernel's limit).
        QCOMPARE(X11ForegroundWindow::executableName(1 << 30), QString());
    }
};

QTEST_MAIN(TestX11Helpers)
#include "tst_x11helpers.moc"
