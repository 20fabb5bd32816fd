/*
 * Tests the filter's colour-ramp path on a private Xorg server with the dummy driver. main starts
 * that server before QApplication exists, so Qt connects to it. initTestCase stores the ramps the
 * server starts with in g_found. Every expected ramp is built from g_found with
 * GammaRamps::buildRamp, and readRamps reads the live ramps back on a separate Xlib connection.
 * The tests cover tinting and restoring, outputs switched on and off with xrandr, handing the
 * filter to overlays while xcompmgr runs, and the real binary restoring ramps from its saved state
 * file after a SIGKILL. If the server fails to start, g_server stays null and the whole case is
 * skipped.
 */
#include "TempStore.h"
#include "overlays/FilterLevels.h"
#include "overlays/FilterOverlayController.h"
#include "overlays/FilterOverlayWindow.h"
#include "platform/linux/x11/X11GammaRamps.h"
#include "platform/linux/x11/X11WindowStacking.h"
#include "state/AppState.h"
#include "state/AutoPause.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <signal.h>

namespace {

// An Xorg server with the dummy video driver, whose CRTCs keep gamma ramps (Xvfb keeps none). It is started
// before the application connects, so that Qt's connection is this server's.
class DummyXServer {
public:
    // With -displayfd 1, Xorg writes its display number to standard output once it is ready to
    // accept clients; that line is what this waits for.
    bool start()
    {
        const QString config = QStringLiteral(GLAREWELL_SOURCE_DIR "/tests/x11/xorg/dummy.conf");
        m_process.setProgram(QStringLiteral("Xorg"));
        m_process.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-config"), config,
                                QStringLiteral("-noreset"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                QStringLiteral("-logfile"), m_logs.filePath(QStringLiteral("xorg.log"))});
        // Standard error goes to a file so log() can show why a start failed.
        m_process.setStandardErrorFile(m_logs.filePath(QStringLiteral("xorg.stderr")));
        m_process.start();
        if (!m_process.waitForStarted(5000)) {
            return false;
        }
        // Polls for up to about 10 s (100 × 100 ms) for the display number line.
        for (int i = 0; i < 100 && !m_process.canReadLine(); ++i) {
            m_process.waitForReadyRead(100);
        }
        const QByteArray number = m_process.readLine().trimmed();
        // No number means the server never became ready; the caller then leaves g_server null.
        if (number.isEmpty()) {
            return false;
        }
        // For example, output "1" becomes display ":1".
        m_display = ":" + number;
        return true;
    }
    ~DummyXServer()
    {
        // Asks Xorg to exit, and kills it only if it is still running after 5 s.
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    QByteArray display() const { return m_display; }
    QString log() const
    {
        QFile file(m_logs.filePath(QStringLiteral("xorg.stderr")));
        // Only the last 2000 bytes are returned, enough for the warning in main.
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll().right(2000)) : QString();
    }

private:
    QTemporaryDir m_logs;
    QProcess m_process;
    QByteArray m_display;
};

// Null when the dummy server did not start; initTestCase checks it before any test dereferences
// it.
DummyXServer *g_server = nullptr;

struct CrtcRamps {
    // One 16-bit entry per ramp slot; equality compares all three channels entry by entry.
    QList<quint16> red, green, blue;
    bool operator==(const CrtcRamps &other) const
    {
        return red == other.red && green == other.green && blue == other.blue;
    }
};

// Reads every active CRTC's ramps on a connection of its own, as any other program would see them.
QList<CrtcRamps> readRamps()
{
    QList<CrtcRamps> result;
    // A separate connection, so the values read are what the server holds, not anything cached on
    // Qt's connection.
    Display *display = XOpenDisplay(g_server->display().constData());
    // An unreachable display gives an empty list, which allEqual never accepts.
    if (!display) {
        return result;
    }
    // Takes the server's current configuration without asking it to probe the outputs again.
    XRRScreenResources *resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    for (int i = 0; resources && i < resources->ncrtc; ++i) {
        XRRCrtcInfo *info = XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
        // Only CRTCs driving a mode are counted, so the list length equals the number of active
        // outputs; followsOutputs relies on that count.
        if (info && info->mode != None) {
            XRRCrtcGamma *gamma = XRRGetCrtcGamma(display, resources->crtcs[i]);
            if (gamma) {
                CrtcRamps ramps;
                ramps.red = QList<quint16>(gamma->red, gamma->red + gamma->size);
                ramps.green = QList<quint16>(gamma->green, gamma->green + gamma->size);
                ramps.blue = QList<quint16>(gamma->blue, gamma->blue + gamma->size);
                result.append(ramps);
                // Each Xlib and RandR allocation is freed once its data has been copied into Qt
                // lists.
                XRRFreeGamma(gamma);
            }
        }
        if (info) {
            XRRFreeCrtcInfo(info);
        }
    }
    if (resources) {
        XRRFreeScreenResources(resources);
    }
    XCloseDisplay(display);
    return result;
}

// The ramps the server starts with (the dummy driver's own, not quite 0..65535).
CrtcRamps g_found;

CrtcRamps expectedRamps(int size, const GammaRamps::Transfer &transfer)
{
    // Applies each channel's transfer to the ramp found at startup, so the result is the exact
    // table the filter is expected to write.
    return {GammaRamps::buildRamp(size, transfer.red, g_found.red),
            GammaRamps::buildRamp(size, transfer.green, g_found.green),
            GammaRamps::buildRamp(size, transfer.blue, g_found.blue)};
}

CrtcRamps identity(int)
{
    // Untouched means back to the startup ramps; the size argument is not needed because g_found
    // already has m_size entries.
    return g_found;
}

bool allEqual(const QList<CrtcRamps> &ramps, const CrtcRamps &expected)
{
    // An empty list never matches, so a failed read cannot pass for restored ramps.
    return !ramps.isEmpty() &&
           std::all_of(ramps.begin(), ramps.end(), [&](const CrtcRamps &r) { return r == expected; });
}

bool xrandr(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points xrandr at the dummy server rather than the display the test process started with.
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(g_server->display()));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("xrandr"), arguments);
    // False on a timeout or a non-zero exit.
    return process.waitForFinished(10000) && process.exitCode() == 0;
}

// The filter's settings as a fresh store with protection on would hold them, for the real program.
void writeSettings(const QString &home, bool protection)
{
    // This sits under the temporary HOME/.config, which restoredAfterKill also passes as
    // XDG_CONFIG_HOME.
    QDir().mkpath(home + QStringLiteral("/.config/Brookvane"));
    QFile file(home + QStringLiteral("/.config/Brookvane/GlarewellWindows.conf"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(protection ? "[General]\nprotectionEnabled=true\nfilterIntensity=80\ndimmingStrength=40\n"
                          : "[General]\nprotectionEnabled=false\n");
}

// The filter of one test on the colour ramps: a private store and runtime folder, the ramps, and a controller
// that uses them.
struct RampFilter {
    // Members are built in declaration order, so the store, stacking and ramps exist before the
    // controller. The controller is destroyed first, while the ramps it restores are still alive.
    RampFilter() { controller.setGammaRamps(&ramps); }

    TempStore store;
    QTemporaryDir runtime;
    AppState state;
    X11WindowStacking stacking;
    // The ramps' state file lives in this test's private runtime folder.
    X11GammaRamps ramps{runtime.filePath(QStringLiteral("gamma.json"))};
    AutoPause autoPause;
    FilterOverlayController controller{state, stacking, autoPause};
};

} // namespace

// The filter through the display's colour ramps, on a server without a compositor whose outputs keep ramps.
class TestGammaRampsX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QSKIP in initTestCase skips every test in the case.
        if (QGuiApplication::platformName() != QLatin1String("xcb") || !g_server) {
            QSKIP("needs Xorg with the dummy video driver (run as root)");
        }
        QVERIFY(!readRamps().isEmpty());
        // The startup ramps become the baseline that identity() and expectedRamps() use.
        g_found = readRamps().first();
        m_size = static_cast<int>(g_found.red.size());
        QVERIFY(m_size > 1);
        // Unchanged by the program: the same straight ramp on every channel.
        QCOMPARE(g_found.green, g_found.red);
        QCOMPARE(g_found.blue, g_found.red);
        // The ramp must run from 0 to near full scale; a flat or empty ramp would make tinted and
        // identity tables indistinguishable.
        QVERIFY(g_found.red.first() == 0 && g_found.red.last() > 65000);
    }

    // No compositor: the ramps carry the tint and dim, follow changes, go back when protection goes off and when
    // the controller goes away; the ramps found are saved while changed.
    void setsAndRestoresRamps()
    {
        TempStore store;
        QTemporaryDir runtime;
        AppState state;
        X11WindowStacking stacking;
        // Without blending, the controller has to use the ramps rather than overlays.
        QVERIFY(!stacking.canBlendWindows());
        X11GammaRamps ramps(runtime.filePath(QStringLiteral("gamma.json")));
        QVERIFY(ramps.available());
        state.setFilterIntensity(80);
        state.setDimmingStrength(40);
        {
            AutoPause autoPause;
            FilterOverlayController controller(state, stacking, autoPause);
            controller.setGammaRamps(&ramps);
            // The overlays are synced before the first update so the controller knows the screens.
            controller.syncOverlays();
            state.setProtectionEnabled(true);
            controller.updateOverlays();
            QCOMPARE(controller.path(), FilterOverlayController::Path::ColourRamps);
            FilterLevels levels = controller.levels();
            QVERIFY(allEqual(readRamps(), expectedRamps(m_size, FilterLevels::rampTransfer(state.selectedFilterColor(),
                                                                                           levels.tint, levels.dim))));
            // While the ramps are changed, the ramps found are saved to the state file.
            QVERIFY(QFile::exists(ramps.stateFile()));

            state.setSelectedFilterColor(QColor(76, 175, 80));
            state.setDimmingStrength(0);
            controller.updateOverlays();
            levels = controller.levels();
            QVERIFY(allEqual(readRamps(), expectedRamps(m_size, FilterLevels::rampTransfer(QColor(76, 175, 80),
                                                                                           levels.tint, levels.dim))));

            state.setProtectionEnabled(false);
            controller.updateOverlays();
            // Protection off restores the startup ramps and deletes the state file.
            QVERIFY(allEqual(readRamps(), identity(m_size)));
            QVERIFY(!QFile::exists(ramps.stateFile()));

            state.setProtectionEnabled(true);
            controller.updateOverlays();
            QVERIFY(!allEqual(readRamps(), identity(m_size)));
        }
        // Leaving the scope destroyed the controller while protection was on, and that alone
        // restored the ramps.
        QVERIFY(allEqual(readRamps(), identity(m_size)));
        QVERIFY(!QFile::exists(ramps.stateFile()));
    }

    // An output switched on later is tinted too, and switched off and on again it is still right.
    void followsOutputs()
    {
        RampFilter filter;
        AppState &state = filter.state;
        FilterOverlayController &controller = filter.controller;
        // The same resync runs for a new or removed screen as for the first setup.
        const auto resync = [&] {
            controller.syncOverlays();
            controller.updateOverlays();
        };
        connect(qApp, &QGuiApplication::screenAdded, &controller, resync);
        connect(qApp, &QGuiApplication::screenRemoved, &controller, resync);
        state.setProtectionEnabled(true);
        resync();
        const FilterLevels levels = controller.levels();
        const CrtcRamps tinted =
            expectedRamps(m_size, FilterLevels::rampTransfer(state.selectedFilterColor(), levels.tint, levels.dim));
        QCOMPARE(readRamps().size(), 1);

        // Switches DUMMY1 off on every exit, failures included, so later tests find a single
        // output.
        const auto off = qScopeGuard([] {
            xrandr({QStringLiteral("--output"), QStringLiteral("DUMMY1"), QStringLiteral("--off")});
        });
        // Registers the mode with the output; its result is not checked.
        xrandr({QStringLiteral("--addmode"), QStringLiteral("DUMMY1"), QStringLiteral("1280x800")});
        QVERIFY(xrandr({QStringLiteral("--output"), QStringLiteral("DUMMY1"), QStringLiteral("--mode"),
                        QStringLiteral("1280x800"), QStringLiteral("--right-of"), QStringLiteral("DUMMY0")}));
        // QTRY because the screenAdded signal, and the resync it triggers, arrive through the
        // event loop.
        QTRY_COMPARE(readRamps().size(), 2);
        QTRY_VERIFY(allEqual(readRamps(), tinted));

        QVERIFY(xrandr({QStringLiteral("--output"), QStringLiteral("DUMMY1"), QStringLiteral("--off")}));
        QTRY_COMPARE(readRamps().size(), 1);
        // The remaining output keeps its tint after the second one goes away.
        QVERIFY(allEqual(readRamps(), tinted));
        state.setProtectionEnabled(false);
        controller.updateOverlays();
        QVERIFY(allEqual(readRamps(), identity(m_size)));
    }

    // A compositor starting hands the filter to the overlays and puts the ramps back; stopping takes it back.
    void switchesWithTheCompositor()
    {
        RampFilter filter;
        AppState &state = filter.state;
        FilterOverlayController &controller = filter.controller;
        controller.syncOverlays();
        state.setProtectionEnabled(true);
        controller.updateOverlays();
        QCOMPARE(controller.path(), FilterOverlayController::Path::ColourRamps);
        QVERIFY(!allEqual(readRamps(), identity(m_size)));

        QProcess compositor;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(g_server->display()));
        compositor.setProcessEnvironment(environment);
        compositor.start(QStringLiteral("xcompmgr"), QStringList());
        QVERIFY(compositor.waitForStarted());
        // Starting xcompmgr makes windows blendable, and the controller changes path without an
        // explicit update call.
        QTRY_COMPARE(controller.path(), FilterOverlayController::Path::Overlays);
        // On the overlay path the ramps go back to their startup values.
        QTRY_VERIFY(allEqual(readRamps(), identity(m_size)));
        for (FilterOverlayWindow *overlay : controller.overlays()) {
            QVERIFY(overlay->isVisible());
        }

        compositor.terminate();
        QVERIFY(compositor.waitForFinished(5000));
        // With the compositor gone, the controller returns to the ramps and tints them again.
        QTRY_COMPARE(controller.path(), FilterOverlayController::Path::ColourRamps);
        QTRY_VERIFY(!allEqual(readRamps(), identity(m_size)));
    }

    // The real program killed with SIGKILL leaves the ramps tinted; its next start puts them back before anything
    // else, even with protection off.
    void restoredAfterKill()
    {
        QTemporaryDir home;
        const QString runtime = home.filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(runtime));
        // Owner-only permissions, as XDG_RUNTIME_DIR requires.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeSettings(home.path(), true);
        // Home, XDG folders and runtime folder all point into the temporary directory, so the real
        // program reads the written settings and leaves its state there.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(g_server->display()));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("GLAREWELL_UPDATE_BASE_URL"), QString());
        const QString program = QStringLiteral(GLAREWELL_BINARY_DIR "/glarewell");

        QProcess first;
        first.setProcessEnvironment(environment);
        first.start(program, {QStringLiteral("--background")});
        QVERIFY(first.waitForStarted());
        // The program may take up to 20 s to start and tint the ramps.
        QTRY_VERIFY_WITH_TIMEOUT(!allEqual(readRamps(), identity(m_size)), 20000);
        // While the ramps are changed, a glarewell-gamma-* state file exists in the runtime
        // folder.
        QVERIFY(!QDir(runtime).entryList({QStringLiteral("glarewell-gamma-*")}, QDir::Files).isEmpty());
        ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
        QVERIFY(first.waitForFinished(5000));
        QTest::qWait(300);
        // After a short wait the ramps are still tinted, so only the next start can put them back.
        QVERIFY(!allEqual(readRamps(), identity(m_size)));

        // With protection off, the second start has nothing to apply, so a restore can only come
        // from the saved state file.
        writeSettings(home.path(), false);
        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(program, {QStringLiteral("--background")});
        QVERIFY(second.waitForStarted());
        // Kills the second instance on every exit, failures included.
        const auto stop = qScopeGuard([&] {
            second.kill();
            second.waitForFinished();
        });
        QTRY_VERIFY_WITH_TIMEOUT(allEqual(readRamps(), identity(m_size)), 20000);
        // After restoring, the state file is removed.
        QTRY_VERIFY(QDir(runtime).entryList({QStringLiteral("glarewell-gamma-*")}, QDir::Files).isEmpty());
    }

private:
    int m_size = 0;
};

int main(int argc, char *argv[])
{
    // Qt connects to the display when the application is made: the dummy server has to be up by then.
    DummyXServer server;
    if (server.start()) {
        g_server = &server;
        // DISPLAY is set before QApplication is created, so Qt connects to the dummy server.
        qputenv("DISPLAY", server.display());
    } else {
        // The tests still run and skip, with the tail of Xorg's error output in the warning.
        qWarning("could not start Xorg with the dummy driver: %s", qPrintable(server.log()));
    }
    QApplication app(argc, argv);
    TestGammaRampsX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gammarampsx11.moc"
