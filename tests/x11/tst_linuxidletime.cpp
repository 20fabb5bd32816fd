/*
 * Checks X11IdleTime against a live X server. The test waits, reads the idle time twice to see it
 * grow, then moves the pointer with xdotool and checks that the next reading is lower. The pointer
 * is put back afterwards.
 */
#include "platform/linux/x11/X11IdleTime.h"

#include <QCursor>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>
#include <QtTest>

namespace {

// Returns true only when xdotool exits with status 0. execute blocks until then, so the input has
// already been sent when this returns.
bool moveMouse(const QPoint &to)
{
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())}) == 0;
}

} // namespace

class TestLinuxIdleTime : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("needs an X11 session");
        }
    }

    // The X server's idle counter grows while nobody touches the input devices and starts again from zero on
    // (synthetic) input.
    void inputResetsTheIdleTime()
    {
        X11IdleTime idle;
        // Gives the counter time to grow past zero before the first reading.
        QThread::msleep(700);
        const std::optional<qint64> before = idle.idleMilliseconds();
        QVERIFY(before.has_value());
        QVERIFY2(*before > 0, qPrintable(QString::number(*before)));

        QThread::msleep(300);
        const std::optional<qint64> later = idle.idleMilliseconds();
        QVERIFY(later.has_value());
        QVERIFY2(*later > *before, qPrintable(QStringLiteral("%1 then %2").arg(*before).arg(*later)));

        const QPoint here = QCursor::pos();
        QVERIFY(moveMouse(here + QPoint(37, 23)));
        // Read right after xdotool returns, with no wait in between.
        const std::optional<qint64> after = idle.idleMilliseconds();
        QVERIFY(after.has_value());
        QVERIFY2(*after < *later, qPrintable(QStringLiteral("%1 after input, %2 before").arg(*after).arg(*later)));
        // Puts the pointer back where it was; the result is not checked.
        moveMouse(here);
    }
};

QTEST_MAIN(TestLinuxIdleTime)
#include "tst_linuxidletime.moc"
