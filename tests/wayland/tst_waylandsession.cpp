// Runs inside a headless Wayland session that scripts/with-wayland-session.sh starts (GLAREWELL_WAYLAND_SESSION
// names it: sway or mutter): what the program finds there, chooses there, and whether its screen time is true.
#include "TempStore.h"
#include "app/runtime/AutoFilterControl.h"
#include "app/runtime/UsageSampler.h"
#include "platform/PlatformServices.h"
#include "platform/fake/FakePlatform.h"
#include "platform/linux/DesktopSession.h"
#include "state/AppState.h"
#include "state/Clock.h"

#include <QProcess>
#include <QWidget>
#include <QtTest>

namespace {

using Feature = DesktopSupport::Feature;
using Level = DesktopSupport::Level;

bool onMutter()
{
    return qEnvironmentVariable("GLAREWELL_WAYLAND_SESSION") == QLatin1String("mutter");
}

// The session's keyboard, as the script provides it (wtype on sway, mutter's remote desktop service on mutter).
bool type(const QString &text)
{
    QStringList command = QProcess::splitCommand(qEnvironmentVariable("GLAREWELL_WAYLAND_TYPE"));
    if (command.isEmpty()) {
        return false;
    }
    const QString program = command.takeFirst();
    return QProcess::execute(program, command << text) == 0;
}

} // namespace

class TestWaylandSession : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("GLAREWELL_WAYLAND_SESSION"),
                 "run through scripts/with-wayland-session.sh");
        QVERIFY(!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
    }

    // The compositor's own globals name its family, whatever XDG_CURRENT_DESKTOP claims (the sessions set none).
    void desktopFamily()
    {
        const DesktopSession session = DesktopSession::probe();
        QVERIFY(session.wayland);
        QVERIFY(session.xwayland);
        QCOMPARE(session.family, onMutter() ? DesktopSession::Family::Gnome : DesktopSession::Family::Wlroots);
    }

    // GNOME's compositor keeps X windows above native ones and honours their input shapes: Qt is told to use
    // Xwayland there; on sway neither path serves yet and Qt keeps its own choice. A plugin the user set stays.
    void displayPlatformChoice_data()
    {
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("none given") << QByteArray() << QByteArray(onMutter() ? "xcb" : "");
        QTest::newRow("the user's choice") << QByteArray("wayland") << QByteArray("wayland");
    }

    void displayPlatformChoice()
    {
        QFETCH(QByteArray, given);
        QFETCH(QByteArray, expected);
        const QByteArray before = qgetenv("QT_QPA_PLATFORM");
        if (given.isEmpty()) {
            qunsetenv("QT_QPA_PLATFORM");
        } else {
            qputenv("QT_QPA_PLATFORM", given);
        }
        chooseDisplayPlatform();
        const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
        qputenv("QT_QPA_PLATFORM", before);
        QCOMPARE(chosen, expected);
    }

    // What the "This desktop" card shows, service by service, with the plugin the program would choose (this test
    // runs with it: xcb on mutter, wayland on sway).
    void servicesPerDesktop_data()
    {
        QTest::addColumn<int>("feature");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("backend");
        if (onMutter()) {
            QTest::newRow("filter") << int(Feature::Filter) << int(Level::Working) << "X11 through Xwayland overlays";
            QTest::newRow("idle") << int(Feature::IdleTime) << int(Level::Working) << "org.gnome.Mutter.IdleMonitor";
            QTest::newRow("window in front")
                << int(Feature::WindowInFront) << int(Level::Limited) << "EWMH through Xwayland";
            QTest::newRow("shortcuts") << int(Feature::Shortcuts) << int(Level::Limited) << "XGrabKey through Xwayland";
            QTest::newRow("break keyboard")
                << int(Feature::BreakKeyboard) << int(Level::Working) << "X11 keyboard grab through Xwayland";
        } else {
            QTest::newRow("filter") << int(Feature::Filter) << int(Level::Unavailable) << QString();
            QTest::newRow("idle") << int(Feature::IdleTime) << int(Level::Working) << "org_kde_kwin_idle";
            QTest::newRow("window in front") << int(Feature::WindowInFront) << int(Level::Unavailable) << QString();
            QTest::newRow("shortcuts") << int(Feature::Shortcuts) << int(Level::Unavailable) << QString();
            QTest::newRow("break keyboard") << int(Feature::BreakKeyboard) << int(Level::Unavailable) << QString();
        }
    }

    void servicesPerDesktop()
    {
        QFETCH(int, feature);
        QFETCH(int, level);
        QFETCH(QString, backend);
        QCOMPARE(QGuiApplication::platformName(), onMutter() ? QStringLiteral("xcb") : QStringLiteral("wayland"));
        const auto services = createPlatformServices();
        const DesktopSupport::Service *service = services->desktop.service(Feature(feature));
        QVERIFY(service);
        QCOMPARE(int(service->level), level);
        QCOMPARE(service->backend, backend);
        // What does not work is said, never left blank.
        QCOMPARE(service->note.isEmpty(), service->level == Level::Working);
        // Where no overlay can be trusted over other windows, none is drawn.
        QCOMPARE(services->stacking->canBlendWindows(), onMutter());
    }

    // With a native window in front (foot), and with a window of the program's own, nothing counts as a full-screen
    // program: the full-screen pause must not hold the filter.
    void nothingFullScreen()
    {
        const auto services = createPlatformServices();
        QVERIFY(!AutoFilterControl::looksFullScreen(services->foregroundWindow->foregroundWindow()));
        QWidget own;
        own.resize(400, 300);
        own.show();
        QVERIFY(QTest::qWaitForWindowExposed(&own));
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(100);
            QVERIFY(!AutoFilterControl::looksFullScreen(services->foregroundWindow->foregroundWindow()));
        }
        own.showMaximized();
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(100);
            QVERIFY(!AutoFilterControl::looksFullScreen(services->foregroundWindow->foregroundWindow()));
        }
    }

    // No input for a minute leaves today's screen time where it was; typing moves it again.
    void screenTimeIsTrue()
    {
        const auto services = createPlatformServices();
        TempStore store;
        ManualClock clock(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
        AppState state(nullptr, &clock);
        FakeActivityHints activity;
        UsageSampler sampler(state, *services->idleTime, activity);

        QTRY_VERIFY_WITH_TIMEOUT(services->idleTime->idleMilliseconds().value_or(0) >= 61000, 90000);
        sampler.sample();
        QCOMPARE(state.todayScreenSeconds(), 0);

        QVERIFY(type(QStringLiteral("hello")));
        QTRY_VERIFY_WITH_TIMEOUT(services->idleTime->idleMilliseconds().value_or(60000) < 5000, 10000);
        sampler.sample();
        QCOMPARE(state.todayScreenSeconds(), 30);
    }
};

QTEST_MAIN(TestWaylandSession)
#include "tst_waylandsession.moc"
