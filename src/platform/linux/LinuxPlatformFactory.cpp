#include "platform/PlatformServices.h"
#include "platform/UnavailableServices.h"
#include "platform/linux/LinuxActivityHints.h"
#include "platform/linux/LinuxAutostart.h"
#include "platform/linux/LinuxDesktopTheme.h"
#include "platform/linux/LinuxForegroundWindow.h"
#include "platform/linux/LinuxGammaRamps.h"
#include "platform/linux/LinuxGlobalHotkeys.h"
#include "platform/linux/LinuxIdentity.h"
#include "platform/linux/LinuxIdleTime.h"
#include "platform/linux/LinuxInstallerLauncher.h"
#include "platform/linux/LinuxJournalEventLog.h"
#include "platform/linux/LinuxKeepAwake.h"
#include "platform/linux/LinuxKeyboardBlocker.h"
#include "platform/linux/LinuxQuietSignals.h"
#include "platform/linux/LinuxSecretStore.h"
#include "platform/linux/LinuxSolidWindowFill.h"
#include "platform/linux/LinuxWindowStacking.h"
#include "platform/linux/LinuxWorkstationLock.h"
#include "platform/linux/MediaBreakSound.h"

// The desktop matches windows to the desktop entry by the name Qt gives them (QGuiApplication::desktopFileName).
void prepareProcess(const QString &) {}

std::unique_ptr<PlatformServices> createPlatformServices()
{
    auto services = std::make_unique<PlatformServices>();
    services->autostart = std::make_unique<LinuxAutostart>();
    services->idleTime = std::make_unique<LinuxIdleTime>();
    services->foregroundWindow = std::make_unique<LinuxForegroundWindow>();
    services->hotkeys = std::make_unique<LinuxGlobalHotkeys>();
    services->stacking = std::make_unique<LinuxWindowStacking>();
    services->solidFill = std::make_unique<LinuxSolidWindowFill>();
    services->gammaRamps = std::make_unique<LinuxGammaRamps>();
    services->keyboardBlocker = std::make_unique<LinuxKeyboardBlocker>();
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
