#include "platform/PlatformServices.h"
#include "platform/UnavailableServices.h"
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
#include "platform/linux/gnome/LinuxDesktopTheme.h"
#include "platform/linux/x11/X11ForegroundWindow.h"
#include "platform/linux/x11/X11GammaRamps.h"
#include "platform/linux/x11/X11GlobalHotkeys.h"
#include "platform/linux/x11/X11IdleTime.h"
#include "platform/linux/x11/X11KeyboardBlocker.h"
#include "platform/linux/x11/X11SolidWindowFill.h"
#include "platform/linux/x11/X11WindowStacking.h"

// The desktop matches windows to the desktop entry by the name Qt gives them (QGuiApplication::desktopFileName).
void prepareProcess(const QString &) {}

std::unique_ptr<PlatformServices> createPlatformServices()
{
    auto services = std::make_unique<PlatformServices>();
    services->autostart = std::make_unique<LinuxAutostart>();
    services->idleTime = std::make_unique<X11IdleTime>();
    services->foregroundWindow = std::make_unique<X11ForegroundWindow>();
    services->hotkeys = std::make_unique<X11GlobalHotkeys>();
    services->stacking = std::make_unique<X11WindowStacking>();
    services->solidFill = std::make_unique<X11SolidWindowFill>();
    services->gammaRamps = std::make_unique<X11GammaRamps>();
    services->keyboardBlocker = std::make_unique<X11KeyboardBlocker>();
    auto keepAwake = std::make_unique<LinuxKeepAwake>();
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
    return services;
}
