/*
 * Builds a PlatformServices whose slots own the fakes, while FakePlatform keeps typed raw pointers
 * to the same objects so that tests can set and read them. The raw pointers live only as long as
 * the FakePlatform. FakeHotkeys records registrations and turns press() into activated().
 */
#include "platform/fake/FakePlatform.h"

bool FakeHotkeys::registerHotkey(int id, const QString &combination)
{
    // Every attempt is counted, including refused ones.
    ++registerCalls;
    // An empty combination, or one listed in refused, fails and leaves registered unchanged.
    if (combination.isEmpty() || refused.contains(combination)) {
        return false;
    }
    // insert replaces any combination held earlier under the same id.
    registered.insert(id, combination);
    return true;
}

void FakeHotkeys::unregisterAll()
{
    registered.clear();
    ++unregisterAllCalls;
}

bool FakeHotkeys::press(const QString &combination)
{
    // The first id holding the combination fires. QHash order is unspecified, so if two ids share
    // a combination, which one fires is not fixed.
    for (auto it = registered.cbegin(); it != registered.cend(); ++it) {
        if (it.value() == combination) {
            emit activated(it.key());
            return true;
        }
    }
    return false;
}

FakePlatform::FakePlatform() : m_services(std::make_unique<PlatformServices>())
{
    // The slot's unique_ptr takes ownership, and the returned pointer keeps the concrete type for
    // the public member.
    auto make = [](auto &slot, auto *fake) {
        slot.reset(fake);
        return fake;
    };
    idle = make(m_services->idleTime, new FakeIdleTime);
    foreground = make(m_services->foregroundWindow, new FakeForeground);
    hotkeys = make(m_services->hotkeys, new FakeHotkeys);
    stacking = make(m_services->stacking, new FakeStacking);
    solidFill = make(m_services->solidFill, new FakeSolidFill);
    gammaRamps = make(m_services->gammaRamps, new FakeGammaRamps);
    keepAwake = make(m_services->keepAwake, new FakeKeepAwake);
    lock = make(m_services->workstationLock, new FakeLock);
    keyboard = make(m_services->keyboardBlocker, new FakeKeyboardBlocker);
    taskbar = make(m_services->taskbar, new FakeTaskbar);
    theme = make(m_services->desktopTheme, new FakeDesktopTheme);
    autostart = make(m_services->autostart, new FakeAutostart);
    elevation = make(m_services->elevation, new FakeElevation);
    eventLog = make(m_services->eventLog, new FakeEventLog);
    identity = make(m_services->identity, new FakeIdentity);
    installer = make(m_services->installer, new FakeInstallerLauncher);
    secrets = make(m_services->secrets, new FakeSecretStore);
    activity = make(m_services->activity, new FakeActivityHints);
    quiet = make(m_services->quiet, new FakeQuietSignals);
}

FakePlatform::~FakePlatform() = default;
