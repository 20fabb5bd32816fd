/*
 * Gives the do-nothing services their out-of-line parts and adds fillMissing, which puts one of
 * them into each PlatformServices slot that is still empty, so callers never meet a null service.
 * Slots that already hold an object are left alone. The Secrets answers go through the event loop,
 * tied to a QObject the Secrets object owns.
 */
#include "platform/UnavailableServices.h"

#include <QSysInfo>
#include <QTimer>

namespace Unavailable {

namespace {
template <typename Slot, typename Impl> void fill(std::unique_ptr<Slot> &slot)
{
    // Only an empty slot gets an Impl, so a second fillMissing call creates nothing new.
    if (!slot) {
        slot = std::make_unique<Impl>();
    }
}
} // namespace

QString Identity::platformName() const
{
    // QSysInfo::productType() gives a lower-case system name, such as "windows" or a Linux
    // distribution's.
    return QSysInfo::productType();
}

QString Identity::deviceLabel() const
{
    return QSysInfo::machineHostName();
}

void Secrets::read(const QString &, ReadHandler handler)
{
    // The zero-delay timer keeps the rule that no handler runs inside the call, and because
    // m_context is the timer's context, a pending answer is dropped if this object goes first.
    QTimer::singleShot(0, &m_context, [handler] {
        if (handler) {
            handler(Status::Unavailable, {});
        }
    });
}

void Secrets::write(const QString &, const QByteArray &, WriteHandler handler)
{
    QTimer::singleShot(0, &m_context, [handler] {
        if (handler) {
            handler(Status::Unavailable);
        }
    });
}

void Secrets::remove(const QString &key, WriteHandler handler)
{
    // A remove answers the same way a write does: Unavailable, from the event loop.
    write(key, {}, std::move(handler));
}

void fillMissing(PlatformServices &services)
{
    fill<IdleTimeSource, IdleTime>(services.idleTime);
    fill<ForegroundWindowSource, Foreground>(services.foregroundWindow);
    fill<GlobalHotkeys, Hotkeys>(services.hotkeys);
    fill<WindowStacking, Stacking>(services.stacking);
    fill<SolidWindowFill, Fill>(services.solidFill);
    fill<GammaRamps, Ramps>(services.gammaRamps);
    fill<KeepAwake, Awake>(services.keepAwake);
    fill<WorkstationLock, Lock>(services.workstationLock);
    fill<KeyboardBlocker, Keyboard>(services.keyboardBlocker);
    fill<TaskbarControl, Taskbar>(services.taskbar);
    fill<DesktopTheme, Theme>(services.desktopTheme);
    fill<Autostart, Startup>(services.autostart);
    fill<Elevation, Admin>(services.elevation);
    fill<EventLogSource, EventLog>(services.eventLog);
    fill<SystemIdentity, Identity>(services.identity);
    fill<InstallerLauncher, Installer>(services.installer);
    fill<SecretStore, Secrets>(services.secrets);
    fill<ActivityHints, Activity>(services.activity);
    fill<QuietSignals, Quiet>(services.quiet);
    fill<BreakSound, Sound>(services.sound);
}

} // namespace Unavailable
