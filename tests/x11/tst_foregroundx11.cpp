#include "OtherProgram.h"
#include "TempStore.h"
#include "app/MainWindow.h"
#include "app/runtime/AppRuntime.h"
#include "app/runtime/AutoFilterControl.h"
#include "overlays/FilterOverlayController.h"
#include "overlays/FilterOverlayWindow.h"
#include "platform/PlatformServices.h"
#include "platform/linux/x11/X11ForegroundWindow.h"
#include "state/AppState.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>
#include <QtTest>

namespace {

void xdotool(const QStringList &arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

quint32 activeId(const ForegroundWindowSource &source)
{
    const std::optional<ForegroundWindow> window = source.foregroundWindow();
    return window ? static_cast<quint32>(window->id) : 0;
}

bool overlaysVisible(const MainWindow &window)
{
    const QList<FilterOverlayWindow *> overlays = window.runtime().filterOverlays()->overlays();
    return !overlays.isEmpty() &&
           std::all_of(overlays.begin(), overlays.end(), [](FilterOverlayWindow *o) { return o->isVisible(); });
}

} // namespace

// The active window as the window manager reports it, and what the filter makes of it, on a real X server.
class TestForegroundX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("needs an X server");
        }
    }

    // Another program's window in front: its process, executable, class, frame and monitor; the change is
    // reported, and nothing is asked of the server again while nothing changes.
    void reportsAnotherProgramsWindow()
    {
        X11ForegroundWindow source;
        QSignalSpy changed(&source, &ForegroundWindowSource::changed);
        OtherProgram other(QStringLiteral(X11_CLIENT_PATH));
        QVERIFY(other.showWindow({QStringLiteral("--class"), QStringLiteral("GlarewellProbe"),
                                  QStringLiteral("--geometry"), QStringLiteral("300x200+50+60")}));
        other.send("activate");
        QTRY_COMPARE(activeId(source), other.windowId());
        QTRY_VERIFY(changed.count() >= 1);

        const ForegroundWindow window = *source.foregroundWindow();
        QCOMPARE(window.processId, other.processId());
        QCOMPARE(window.processName, QStringLiteral("x11_client"));
        QCOMPARE(window.className, QStringLiteral("GlarewellProbe"));
        QCOMPARE(window.title, QStringLiteral("Glarewell probe"));
        QVERIFY(!window.ownProcess);
        QVERIFY(window.visible);
        QVERIFY(!window.minimized);
        QVERIFY(!window.desktopOrShell);
        // The frame holds the window and its decoration.
        QVERIFY2(window.frame.width() >= 300 && window.frame.height() >= 200,
                 qPrintable(QStringLiteral("frame %1x%2").arg(window.frame.width()).arg(window.frame.height())));
        QVERIFY(window.frame.contains(QPoint(200, 160)));
        QCOMPARE(window.screen, QGuiApplication::primaryScreen()->geometry());

        const int queries = source.serverQueries();
        for (int i = 0; i < 20; ++i) {
            QCOMPARE(activeId(source), other.windowId());
        }
        QCOMPARE(source.serverQueries(), queries);

        // Moving the window is reported and read again.
        changed.clear();
        xdotool({QStringLiteral("windowmove"), QString::number(other.windowId()), QStringLiteral("400"),
                 QStringLiteral("300")});
        QTRY_VERIFY(changed.count() >= 1);
        QTRY_VERIFY(source.foregroundWindow()->frame.contains(QPoint(550, 400)));
    }

    // A window whose client names no process (Xt, Motif, Tk programs): the server tells which client made it.
    void windowWithoutProcessId()
    {
        X11ForegroundWindow source;
        OtherProgram other(QStringLiteral(X11_CLIENT_PATH));
        QVERIFY(other.showWindow({QStringLiteral("--no-pid")}));
        other.send("activate");
        QTRY_COMPARE(activeId(source), other.windowId());
        const ForegroundWindow window = *source.foregroundWindow();
        QCOMPARE(window.processId, other.processId());
        QCOMPARE(window.processName, QStringLiteral("x11_client"));
        QVERIFY(!window.ownProcess);
    }

    // The same for a real program of that kind, full screen: its rule and the full-screen pause both hold.
    void xmessageFullScreenPausesTheFilter()
    {
        TempStore store;
        {
            AppState seed;
            seed.setProtectionEnabled(true);
            seed.setFullScreenAutoPauseEnabled(true);
            seed.setSmoothTransitionEnabled(false);
        }
        auto platform = createPlatformServices();
        MainWindow window(*platform);
        QTRY_VERIFY(overlaysVisible(window));
        QProcess xmessage;
        xmessage.start(QStringLiteral("xmessage"), {QStringLiteral("full screen, no process id")});
        QVERIFY(xmessage.waitForStarted());
        QProcess search;
        search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                                 QStringLiteral("--class"), QStringLiteral("Xmessage")});
        QVERIFY(search.waitForFinished(10000));
        const QString id = QString::fromLatin1(search.readAllStandardOutput()).split(QLatin1Char('\n')).first();
        QVERIFY(!id.isEmpty());
        QCOMPARE(QProcess::execute(QStringLiteral(X11_CLIENT_PATH), {QStringLiteral("fullscreen"), id}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(window.runtime().autoPause().activeRuleKey(), QStringLiteral("__fullscreen__"),
                                  10000);
        QVERIFY(window.runtime().autoPause().isPaused());
        QVERIFY(!overlaysVisible(window));
        xmessage.kill();
        xmessage.waitForFinished();
        QTRY_VERIFY(!window.runtime().autoPause().isPaused());
    }

    // Going full screen and back while staying in front is followed as well.
    void fullScreenOfTheActiveWindow()
    {
        X11ForegroundWindow source;
        OtherProgram other(QStringLiteral(X11_CLIENT_PATH));
        QVERIFY(other.showWindow());
        other.send("activate");
        QTRY_COMPARE(activeId(source), other.windowId());
        QVERIFY(!AutoFilterControl::looksFullScreen(source.foregroundWindow()));

        other.send("fullscreen on");
        QTRY_VERIFY(AutoFilterControl::looksFullScreen(source.foregroundWindow()));
        QCOMPARE(source.foregroundWindow()->frame, QGuiApplication::primaryScreen()->geometry());
        other.send("fullscreen off");
        QTRY_VERIFY(!AutoFilterControl::looksFullScreen(source.foregroundWindow()));
    }

    void ownWindowIsRecognised()
    {
        X11ForegroundWindow source;
        QWidget widget;
        widget.setGeometry(100, 100, 300, 200);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        widget.activateWindow();
        QTRY_COMPARE(activeId(source), static_cast<quint32>(widget.winId()));
        QVERIFY(source.foregroundWindow()->ownProcess);
        QCOMPARE(source.foregroundWindow()->processId, QCoreApplication::applicationPid());
    }

    // The desktop counts as the shell by its window type, whatever it is called.
    void desktopCountsAsShell()
    {
        X11ForegroundWindow source;
        OtherProgram desktop(QStringLiteral(X11_CLIENT_PATH));
        QVERIFY(desktop.showWindow({QStringLiteral("--type"), QStringLiteral("desktop"), QStringLiteral("--geometry"),
                                    QStringLiteral("1280x800+0+0")}));
        desktop.send("activate");
        QTRY_COMPARE(activeId(source), desktop.windowId());
        QVERIFY(source.foregroundWindow()->desktopOrShell);
        QVERIFY(!AutoFilterControl::looksFullScreen(source.foregroundWindow()));
    }

    // The whole program: a full-screen window of another program pauses the filter, as soon as the window
    // manager reports it (the two-second check is pushed out of the way), and its departure resumes it.
    void fullScreenProgramPausesTheFilter()
    {
        TempStore store;
        {
            AppState seed;
            seed.setProtectionEnabled(true);
            seed.setAutoPauseEnabled(true);
            seed.setSmoothTransitionEnabled(false);
        }
        auto platform = createPlatformServices();
        MainWindow window(*platform);
        QVERIFY(window.runtime().foregroundTimer()->isActive());
        window.runtime().foregroundTimer()->setInterval(3600 * 1000);
        QTRY_VERIFY(overlaysVisible(window));

        auto player = std::make_unique<OtherProgram>(QStringLiteral(X11_CLIENT_PATH));
        QVERIFY(player->showWindow({QStringLiteral("--fullscreen")}));
        player->send("activate");
        QTRY_VERIFY(window.runtime().autoPause().isPaused());
        QVERIFY(!overlaysVisible(window));

        player->kill();
        QTRY_VERIFY(!window.runtime().autoPause().isPaused());
        QVERIFY(overlaysVisible(window));
    }

    // A rule for the program in front applies while it is there and lets go when it leaves; with no window
    // left in front the desktop is in front, which no rule names.
    void programRules_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<QString>("modeName");
        QTest::newRow("colour rule") << "sleep" << false << "Sleep";
        QTest::newRow("pause rule") << "pause" << true << "Custom";
    }
    void programRules()
    {
        QFETCH(QString, mode);
        QFETCH(bool, paused);
        QFETCH(QString, modeName);
        TempStore store;
        {
            AppState seed;
            seed.setProtectionEnabled(true);
            seed.setAppRulesEnabled(true);
            seed.setSmoothTransitionEnabled(false);
            seed.setFilterIntensity(60); // a custom mix to begin with
            seed.addAppRule(QStringLiteral("x11_"), mode);
        }
        auto platform = createPlatformServices();
        MainWindow window(*platform);
        auto other = std::make_unique<OtherProgram>(QStringLiteral(X11_CLIENT_PATH));
        QVERIFY(other->showWindow());
        other->send("activate");
        QTRY_COMPARE(window.runtime().autoPause().activeRuleKey(), QStringLiteral("x11_client"));
        QCOMPARE(window.runtime().autoPause().isPaused(), paused);
        QCOMPARE(window.state().currentModeName(), modeName);
        QCOMPARE(overlaysVisible(window), !paused);

        other->kill();
        QTRY_VERIFY(window.runtime().autoPause().activeRuleKey().isEmpty());
        QVERIFY(!window.runtime().autoPause().isPaused());
        QVERIFY(overlaysVisible(window));
        QCOMPARE(window.state().currentModeName(), modeName);
    }
};

QTEST_MAIN(TestForegroundX11)
#include "tst_foregroundx11.moc"
