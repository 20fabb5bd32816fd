/*
 * Builds the Windows PlatformServices. Each service this platform implements is created and put
 * into its slot, and the filled set is then passed to Unavailable::fillMissing before it is
 * returned. prepareProcess gives the process its explicit AppUserModelID, the id the shell uses to
 * group the process's windows and taskbar entries. chooseDisplayPlatform has nothing to choose on
 * this platform. Callers get the set as a unique_ptr and own every service in it.
 */
#include "platform/PlatformServices.h"
#include "platform/UnavailableServices.h"
#include "platform/windows/WindowsAutostart.h"
#include "platform/windows/WindowsBreakSound.h"
#include "platform/windows/WindowsCredentialStore.h"
#include "platform/windows/WindowsDesktopTheme.h"
#include "platform/windows/WindowsElevation.h"
#include "platform/windows/WindowsEventLog.h"
#include "platform/windows/WindowsForegroundWindow.h"
#include "platform/windows/WindowsGlobalHotkeys.h"
#include "platform/windows/WindowsIdentity.h"
#include "platform/windows/WindowsIdleTime.h"
#include "platform/windows/WindowsKeepAwake.h"
#include "platform/windows/WindowsKeyboardBlocker.h"
#include "platform/windows/WindowsTaskbar.h"
#include "platform/windows/WindowsWindowStacking.h"
#include "platform/windows/WindowsWorkstationLock.h"

#include <windows.h>

// After windows.h, whose types it uses.
#include <shobjidl.h>

// Windows has one windowing system.
void chooseDisplayPlatform() {}

// The temporary wstring lives until the end of the full expression, so c_str stays valid for the
// whole call.
void prepareProcess(const QString &applicationId)
{
    SetCurrentProcessExplicitAppUserModelID(applicationId.toStdWString().c_str());
}

// The Windows services; those not written yet are the stand-ins that change nothing.
std::unique_ptr<PlatformServices> createPlatformServices()
{
    auto services = std::make_unique<PlatformServices>();
    services->idleTime = std::make_unique<WindowsIdleTime>();
    services->foregroundWindow = std::make_unique<WindowsForegroundWindow>();
    services->stacking = std::make_unique<WindowsWindowStacking>();
    services->hotkeys = std::make_unique<WindowsGlobalHotkeys>();
    services->keepAwake = std::make_unique<WindowsKeepAwake>();
    services->keyboardBlocker = std::make_unique<WindowsKeyboardBlocker>();
    services->workstationLock = std::make_unique<WindowsWorkstationLock>();
    services->identity = std::make_unique<WindowsIdentity>();
    services->autostart = std::make_unique<WindowsAutostart>();
    services->desktopTheme = std::make_unique<WindowsDesktopTheme>();
    services->sound = std::make_unique<WindowsBreakSound>();
    services->taskbar = std::make_unique<WindowsTaskbar>();
    services->elevation = std::make_unique<WindowsElevation>();
    services->eventLog = std::make_unique<WindowsEventLog>();
    services->secrets = std::make_unique<WindowsCredentialStore>();
    // Called last, so every slot assigned above is already in place when the set is handed over.
    Unavailable::fillMissing(*services);
    return services;
}
