// The built program in a headless GNOME session (mutter, scripts/with-wayland-session.sh mutter), as a user there
// meets it: this test is a native Wayland program with a full-screen white window; the program, started as the
// user starts it, chooses Xwayland, tints that window, lets clicks through to it, holds the keyboard during a break
// on both monitors, and keeps running when its window closes without a tray.
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

namespace {

// What the user works in: a white window that counts the clicks and keys it receives.
class Target : public QWidget {
public:
    int clicks = 0;
    int keys = 0;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::white); }
    void mousePressEvent(QMouseEvent *event) override
    {
        ++clicks;
        qInfo() << "target: click at" << event->globalPosition();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        ++keys;
        qInfo() << "target: key" << event->text();
    }
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Enter || event->type() == QEvent::FocusIn || event->type() == QEvent::MouseMove) {
            qInfo() << "target:" << event->type();
        }
        return QWidget::event(event);
    }
};

QStringList remote()
{
    return QProcess::splitCommand(qEnvironmentVariable("GLAREWELL_WAYLAND_REMOTE"));
}

// The helper runs while this test's event loop goes on: the window must answer the compositor meanwhile.
bool runRemote(const QStringList &arguments)
{
    QStringList command = remote();
    const QString program = command.takeFirst();
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop loop;
    QObject::connect(&helper, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&helper, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    helper.start(program, command + arguments);
    loop.exec();
    return helper.state() == QProcess::NotRunning && helper.exitStatus() == QProcess::NormalExit &&
           helper.exitCode() == 0;
}

QImage screenshot(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("shot.png"));
    QFile::remove(path);
    if (!runRemote({QStringLiteral("shot"), path})) {
        return {};
    }
    return QImage(path);
}

bool isWhite(QRgb pixel)
{
    return qRed(pixel) > 245 && qGreen(pixel) > 245 && qBlue(pixel) > 245;
}

} // namespace

class TestWaylandProgram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariable("GLAREWELL_WAYLAND_SESSION") == QLatin1String("mutter"),
                 "run through scripts/with-wayland-session.sh mutter");
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        QVERIFY(!remote().isEmpty());
        m_program = qEnvironmentVariable("GLAREWELL_PROGRAM");
        QVERIFY(QFileInfo(m_program).isExecutable());

        // The first monitor (1280x800 at 0,0) is the target's, full screen.
        QScreen *first = nullptr;
        for (QScreen *screen : QGuiApplication::screens()) {
            if (screen->geometry().size() == QSize(1280, 800)) {
                first = screen;
            }
        }
        QVERIFY(first);
        m_target.setScreen(first);
        m_target.showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&m_target));
        // The compositor maps the window a moment after Qt calls it exposed: clicked until it answers.
        for (int attempt = 0; attempt < 10 && m_target.clicks == 0; ++attempt) {
            QVERIFY(runRemote({QStringLiteral("click"), QStringLiteral("640,400")}));
            QTest::qWait(500);
        }
        QVERIFY(m_target.clicks > 0);

        // The program's settings: protection on, a relax break that holds the computer a minute after start.
        QSettings settings(
            QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("Brookvane/GlarewellWindows.conf")),
            QSettings::IniFormat);
        settings.setValue(QStringLiteral("protectionEnabled"), true);
        settings.setValue(QStringLiteral("relaxEyesReminderEnabled"), true);
        settings.setValue(QStringLiteral("relaxIntervalMinutes"), 1);
        settings.setValue(QStringLiteral("relaxDurationSeconds"), 15);
        settings.setValue(QStringLiteral("relaxAllowResumeEnabled"), false);
        settings.setValue(QStringLiteral("relaxPauseOnIdleMinutes"), 0);
        settings.setValue(QStringLiteral("breakReminderEnabled"), false);
        settings.setValue(QStringLiteral("exerciseReminderEnabled"), false);
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);

        // Started as from the menu: no plugin chosen, in the background, so that the target keeps the focus.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        m_running.setProcessEnvironment(environment);
        m_running.setProcessChannelMode(QProcess::MergedChannels);
        m_running.start(m_program, {QStringLiteral("--background")});
        QVERIFY(m_running.waitForStarted());
        m_started.start();
    }

    void cleanupTestCase()
    {
        if (m_running.state() != QProcess::NotRunning) {
            m_running.kill();
            m_running.waitForFinished();
        }
    }

    void choseXwayland()
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_log.append(m_running.readAll()).contains("Qt platform: xcb"), 10000);
        QVERIFY(m_log.contains("idle time: org.gnome.Mutter.IdleMonitor (working)"));
    }

    // The tint lies over the full-screen native window, and a click at its middle reaches that window.
    void tintsAndLetsClicksThrough()
    {
        QTemporaryDir dir;
        QImage shot;
        QTRY_VERIFY_WITH_TIMEOUT(!(shot = screenshot(dir)).isNull() && !isWhite(shot.pixel(640, 400)), 15000);
        const QRgb tinted = shot.pixel(640, 400);
        // A warm tint: blue is taken out more than red.
        QVERIFY2(qBlue(tinted) < qRed(tinted), qPrintable(QColor(tinted).name()));
        const int before = m_target.clicks;
        QVERIFY(runRemote({QStringLiteral("click"), QStringLiteral("640,400")}));
        QTRY_COMPARE(m_target.clicks, before + 1);
    }

    // Before the break, keys reach the target; during it, the cover lies on both monitors and typed keys reach
    // nothing; afterwards the target has them again.
    void breakHoldsBothMonitorsAndTheKeyboard()
    {
        QTemporaryDir dir;
        QVERIFY(runRemote({QStringLiteral("type"), QStringLiteral("ab")}));
        QTRY_COMPARE(m_target.keys, 2);
        const QImage calm = screenshot(dir);
        QVERIFY(!calm.isNull());
        const QRgb secondBefore = calm.pixel(1280 + 900, 700);

        // The break comes a minute after the start and covers the second monitor too.
        QImage shot;
        QTRY_VERIFY_WITH_TIMEOUT(!(shot = screenshot(dir)).isNull() &&
                                     qGray(shot.pixel(1280 + 900, 700)) + 10 < qGray(secondBefore) &&
                                     qGray(shot.pixel(20, 780)) < 100,
                                 90000);
        QVERIFY(runRemote({QStringLiteral("type"), QStringLiteral("xyz")}));
        QTest::qWait(500);
        QCOMPARE(m_target.keys, 2);

        // After its 15 seconds the break lets go.
        QTRY_VERIFY_WITH_TIMEOUT(!(shot = screenshot(dir)).isNull() && !isWhite(shot.pixel(640, 400)) &&
                                     qGray(shot.pixel(20, 780)) > 100,
                                 40000);
        QVERIFY(runRemote({QStringLiteral("click"), QStringLiteral("640,400")}));
        QVERIFY(runRemote({QStringLiteral("type"), QStringLiteral("c")}));
        QTRY_VERIFY(m_target.keys >= 3);
    }

    // Without a tray the window closes and the program stays; a second start shows it again, and `--quit` ends it.
    void keepsRunningWithoutTray()
    {
        QVERIFY(QProcess::execute(m_program, {}) == 0); // shows the running program's window
        QTest::qWait(1500);
        QVERIFY(QProcess::execute(QStringLiteral("wmctrl"), {QStringLiteral("-c"), QStringLiteral("Glarewell")}) == 0);
        QTest::qWait(2000);
        QCOMPARE(m_running.state(), QProcess::Running);
        QCOMPARE(QProcess::execute(m_program, {QStringLiteral("--quit")}), 0);
        QVERIFY(m_running.waitForFinished(10000));
        QCOMPARE(m_running.exitCode(), 0);
    }

private:
    QString m_program;
    Target m_target;
    QProcess m_running;
    QElapsedTimer m_started;
    QByteArray m_log;
};

QTEST_MAIN(TestWaylandProgram)
#include "tst_waylandprogram.moc"
