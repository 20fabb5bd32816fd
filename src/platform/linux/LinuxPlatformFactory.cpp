/*
 * Builds the Linux platform services for the desktop session probed at startup.
 * createPlatformServices first has describeDisplay record which display features work and how,
 * then chooses the idle-time source, and reads the Filter level that describeDisplay set to pick
 * X11 or Wayland window stacking and to decide whether gamma ramps are set. The keep-awake object
 * is reached from the activity hints through a pointer taken before it is moved. Services not set
 * here are left to Unavailable::fillMissing, and the outcome is logged once.
 */
#include "platform/PlatformServices.h"
#include "platform/UnavailableServices.h"
#include "platform/linux/DesktopSession.h"
#include "platform/linux/LinuxAutostart.h"
#include "platform/linux/LinuxIdentity.h"
#include "platform/linux/LinuxInstallerLauncher.h"
#include "platform/linux/LinuxJournalEventLog.h"
#include "platform/linux/LinuxQuietSignals.h"
#include "platform/linux/MediaBreakSound.h"
#include "platform/linux/dbus/LinuxActivityHints.h"
#include "platform/linux/dbus/LinuxKeepAwake.h"
#include "platform/linux/dbus/LinuxSecretStore.h"
#include "platform/linux/dbus/LinuxWorkstationLock.h"
#include "platform/linux/dbus/LogindIdleHint.h"
#include "platform/linux/dbus/ScreenSaverIdleTime.h"
#include "platform/linux/gnome/LinuxDesktopTheme.h"
#include "platform/linux/gnome/MutterIdleMonitor.h"
#include "platform/linux/wayland/WaylandIdleNotify.h"
#include "platform/linux/wayland/WaylandWindowStacking.h"
#include "platform/linux/x11/X11ForegroundWindow.h"
#include "platform/linux/x11/X11GammaRamps.h"
#include "platform/linux/x11/X11GlobalHotkeys.h"
#include "platform/linux/x11/X11IdleTime.h"
#include "platform/linux/x11/X11KeyboardBlocker.h"
#include "platform/linux/x11/X11SolidWindowFill.h"
#include "platform/linux/x11/X11WindowStacking.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QLoggingCategory>

namespace {
// The category of the single log line that gives the Qt platform and the support found.
Q_LOGGING_CATEGORY(lcDesktop, "glarewell.desktop")

using Feature = DesktopSupport::Feature;
using Level = DesktopSupport::Level;

// Every note set here is translated in the one DesktopSupport context.
QString tr(const char *text)
{
    return QCoreApplication::translate("DesktopSupport", text);
}

// The first source that answers, in the order of the preference: the compositor's own service, the Wayland
// idle protocols, the screen saver service, logind's hint. On X11 the server's screen-saver extension comes first.
std::unique_ptr<IdleTimeSource> chooseIdleSource(const DesktopSession &session, DesktopSupport &support)
{
    // On X11 the XScreenSaver source is kept only if its first reading yields a value; otherwise
    // the D-Bus sources below are tried.
    if (!session.wayland) {
        auto x11 = std::make_unique<X11IdleTime>();
        if (x11->idleMilliseconds()) {
            support.set(Feature::IdleTime, Level::Working, QStringLiteral("XScreenSaver"));
            return x11;
        }
    } else {
        // Xwayland's screen-saver extension (where it has one) sees only input to X windows: never asked here.
        if (auto mutter = MutterIdleMonitor::create(QDBusConnection::sessionBus())) {
            // Each create() result is tested, and one that tests false passes on to the next
            // source in the order.
            support.set(Feature::IdleTime, Level::Working, QStringLiteral("org.gnome.Mutter.IdleMonitor"));
            return mutter;
        }
        if (auto protocol = WaylandIdleNotify::create()) {
            // The Wayland source reports which of the idle protocols it found.
            support.set(Feature::IdleTime, Level::Working, protocol->protocol());
            return protocol;
        }
    }
    if (auto screenSaver = ScreenSaverIdleTime::create(QDBusConnection::sessionBus())) {
        support.set(Feature::IdleTime, Level::Working, QStringLiteral("org.freedesktop.ScreenSaver"));
        return screenSaver;
    }
    // logind's hint sits on the system bus, not the session bus, and is marked Limited.
    if (auto logind = LogindIdleHint::create(QDBusConnection::systemBus())) {
        support.set(Feature::IdleTime, Level::Limited, QStringLiteral("logind IdleHint"),
                    tr("Only long absences are seen: short pauses count as screen time."));
        return logind;
    }
    support.set(Feature::IdleTime, Level::Unavailable, {},
                tr("This desktop does not tell how long you have been away: screen time is not counted."));
    // When no source answers, an object is still returned, so callers never receive null.
    return std::make_unique<Unavailable::IdleTime>();
}

// Where the window system is X11 (a real X server, or Xwayland on a desktop whose compositor keeps X windows
// above native ones and honours their input shapes), the X11 backends serve.
void describeDisplay(const DesktopSession &session, bool xcb, DesktopSupport &support)
{
    // The name shown for the X path, so a Wayland user sees that it runs through Xwayland.
    const QString xName = session.wayland ? QStringLiteral("X11 through Xwayland") : QStringLiteral("X11");
    // The X backends serve on a plain X server, or on GNOME or KDE under Wayland while Qt runs
    // through xcb. Example: KDE on Wayland with xcb gives Filter Working, Shortcuts Limited and
    // BreakKeyboard Limited; sway with xcb falls below.
    if (!session.wayland || (xcb && session.xPathServes())) {
        support.set(Feature::Filter, Level::Working, xName + QStringLiteral(" overlays"));
        support.set(Feature::Dimming, Level::Working, xName + QStringLiteral(" overlays"));
        if (session.wayland) {
            const QString onlyX = tr("Only programs that run through Xwayland are seen; native Wayland programs "
                                     "are not.");
            support.set(Feature::WindowInFront, Level::Limited, QStringLiteral("EWMH through Xwayland"), onlyX);
            support.set(Feature::Shortcuts, Level::Limited, QStringLiteral("XGrabKey through Xwayland"),
                        tr("They work while a program that runs through Xwayland has the focus, not while a native "
                           "Wayland program has it."));
            // Only GNOME gets the keyboard grab as Working; KDE gets Limited with a note.
            support.set(Feature::BreakKeyboard,
                        session.family == DesktopSession::Family::Gnome ? Level::Working : Level::Limited,
                        QStringLiteral("X11 keyboard grab through Xwayland"),
                        session.family == DesktopSession::Family::Gnome ? QString()
                                                                        : tr("Not yet verified on this desktop."));
        } else {
            support.set(Feature::WindowInFront, Level::Working, QStringLiteral("EWMH"));
            support.set(Feature::Shortcuts, Level::Working, QStringLiteral("XGrabKey"));
            support.set(Feature::BreakKeyboard, Level::Working, QStringLiteral("X11 keyboard grab"));
        }
        return;
    }
    QString note;
    // Reaching here with xPathServes true means Qt runs natively on GNOME or KDE Wayland, so the
    // note points at QT_QPA_PLATFORM.
    if (session.xPathServes()) {
        note = tr("Qt was told to draw natively (QT_QPA_PLATFORM); start the program without it to use Xwayland.");
    } else if (session.family == DesktopSession::Family::Wlroots) {
        note = tr("Not yet available on sway and other wlroots compositors.");
    } else {
        note = tr("Not available on this Wayland desktop.");
    }
    support.set(Feature::Filter, Level::Unavailable, {}, note);
    support.set(Feature::Dimming, Level::Unavailable, {}, note);
    // Qt runs through Xwayland on a compositor where overlays do not serve: X programs are still
    // seen and shortcuts still reach them.
    if (xcb) {
        support.set(Feature::WindowInFront, Level::Limited, QStringLiteral("EWMH through Xwayland"),
                    tr("Only programs that run through Xwayland are seen; native Wayland programs are not."));
        support.set(Feature::Shortcuts, Level::Limited, QStringLiteral("XGrabKey through Xwayland"),
                    tr("They work while a program that runs through Xwayland has the focus, not while a native "
                       "Wayland program has it."));
    } else {
        support.set(Feature::WindowInFront, Level::Unavailable, {}, note);
        support.set(Feature::Shortcuts, Level::Unavailable, {}, note);
    }
    // Every Wayland case that reaches here loses the keyboard grab.
    support.set(Feature::BreakKeyboard, Level::Unavailable, {},
                tr("Breaks show in a window, but the keyboard is not held: other programs can be used."));
}
} // namespace

// The desktop matches windows to the desktop entry by the name Qt gives them (QGuiApplication::desktopFileName).
void prepareProcess(const QString &) {}

// Must run before the application object exists, as chooseLinuxDisplayPlatform requires.
void chooseDisplayPlatform()
{
    chooseLinuxDisplayPlatform();
}

std::unique_ptr<PlatformServices> createPlatformServices()
{
    auto services = std::make_unique<PlatformServices>();
    const DesktopSession &session = DesktopSession::current();
    // Whether Qt uses its xcb plugin decides, together with the session, which X paths
    // describeDisplay reports.
    const bool xcb = QGuiApplication::platformName() == QLatin1String("xcb");
    DesktopSupport &support = services->desktop;
    support.desktop = session.name();
    support.key = session.key();
    // Must come before the stacking choice below, which reads the Filter level set here.
    describeDisplay(session, xcb, support);

    services->autostart = std::make_unique<LinuxAutostart>();
    services->idleTime = chooseIdleSource(session, support);
    // The foreground window and hotkeys are the X11 ones in every session; describeDisplay tells
    // how far they reach.
    services->foregroundWindow = std::make_unique<X11ForegroundWindow>();
    services->hotkeys = std::make_unique<X11GlobalHotkeys>();
    // Gamma ramps are set only on the working X path; otherwise they are left to fillMissing.
    if (support.service(Feature::Filter)->level == Level::Working) {
        services->stacking = std::make_unique<X11WindowStacking>();
        services->gammaRamps = std::make_unique<X11GammaRamps>();
    } else {
        services->stacking = std::make_unique<WaylandWindowStacking>();
    }
    services->solidFill = std::make_unique<X11SolidWindowFill>();
    services->keyboardBlocker = std::make_unique<X11KeyboardBlocker>();
    auto keepAwake = std::make_unique<LinuxKeepAwake>();
    // The pointer still points at the object after keepAwake is moved into services, because
    // moving a unique_ptr leaves the object where it is. Through the lambda, the activity hints
    // ask whether this program holds its own inhibition.
    const LinuxKeepAwake *ownInhibition = keepAwake.get();
    services->activity = std::make_unique<LinuxActivityHints>([ownInhibition] { return ownInhibition->isHeld(); });
    services->keepAwake = std::move(keepAwake);
    services->workstationLock = std::make_unique<LinuxWorkstationLock>();
    services->eventLog = std::make_unique<LinuxJournalEventLog>();
    services->identity = std::make_unique<LinuxIdentity>();
    services->installer = std::make_unique<LinuxInstallerLauncher>();
    services->desktopTheme = std::make_unique<LinuxDesktopTheme>();
    services->secrets = std::make_unique<LinuxSecretStore>();
    services->quiet = std::make_unique<LinuxQuietSignals>();
    services->sound = std::make_unique<MediaBreakSound>();
    // Services this backend does not provide fail quietly.
    Unavailable::fillMissing(*services);
    // One log line records the Qt plugin in use and every feature's level and source.
    qCInfo(lcDesktop).noquote()
        << QStringLiteral("Qt platform: %1\n%2").arg(QGuiApplication::platformName(), support.logText());
    return services;
}
