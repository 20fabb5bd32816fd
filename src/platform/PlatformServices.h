#pragma once

#include "platform/ActivityHints.h"
#include "platform/Autostart.h"
#include "platform/BreakSound.h"
#include "platform/DesktopSupport.h"
#include "platform/DesktopTheme.h"
#include "platform/Elevation.h"
#include "platform/EventLogSource.h"
#include "platform/ForegroundWindowSource.h"
#include "platform/GammaRamps.h"
#include "platform/GlobalHotkeys.h"
#include "platform/IdleTimeSource.h"
#include "platform/InstallerLauncher.h"
#include "platform/KeepAwake.h"
#include "platform/KeyboardBlocker.h"
#include "platform/QuietSignals.h"
#include "platform/SecretStore.h"
#include "platform/SolidWindowFill.h"
#include "platform/SystemIdentity.h"
#include "platform/TaskbarControl.h"
#include "platform/WindowStacking.h"
#include "platform/WorkstationLock.h"

#include <memory>

// Every operating-system service the program uses, each behind its own small interface.
struct PlatformServices {
    std::unique_ptr<IdleTimeSource> idleTime;
    std::unique_ptr<ForegroundWindowSource> foregroundWindow;
    std::unique_ptr<GlobalHotkeys> hotkeys;
    std::unique_ptr<WindowStacking> stacking;
    std::unique_ptr<SolidWindowFill> solidFill;
    std::unique_ptr<GammaRamps> gammaRamps;
    std::unique_ptr<KeepAwake> keepAwake;
    std::unique_ptr<WorkstationLock> workstationLock;
    std::unique_ptr<KeyboardBlocker> keyboardBlocker;
    std::unique_ptr<TaskbarControl> taskbar;
    std::unique_ptr<DesktopTheme> desktopTheme;
    std::unique_ptr<Autostart> autostart;
    std::unique_ptr<Elevation> elevation;
    std::unique_ptr<EventLogSource> eventLog;
    std::unique_ptr<SystemIdentity> identity;
    std::unique_ptr<InstallerLauncher> installer;
    std::unique_ptr<SecretStore> secrets;
    std::unique_ptr<ActivityHints> activity;
    std::unique_ptr<QuietSignals> quiet;
    std::unique_ptr<BreakSound> sound;
    // What works on this desktop and through which backend; the tray's row is the window's to add.
    DesktopSupport desktop;
};

// Implemented by the backend that the build selects.
std::unique_ptr<PlatformServices> createPlatformServices();

// Called before the application object exists: lets the backend pick the windowing plugin that serves this desktop
// best (on a Wayland desktop whose compositor keeps X windows above others, Xwayland), unless the user chose one.
void chooseDisplayPlatform();

// What the process tells the system about itself before its first window: on Windows the explicit
// AppUserModelID, so that the taskbar and notifications group the program under its own name.
void prepareProcess(const QString &applicationId);
