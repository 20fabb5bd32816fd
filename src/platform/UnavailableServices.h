#pragma once

#include "platform/PlatformServices.h"

#include <QObject>

// Stand-ins for services a system does not offer: every call fails quietly and changes nothing.
namespace Unavailable {

class IdleTime final : public IdleTimeSource {
public:
    std::optional<qint64> idleMilliseconds() const override { return std::nullopt; }
};

class Foreground final : public ForegroundWindowSource {
public:
    std::optional<ForegroundWindow> foregroundWindow() const override { return std::nullopt; }
};

class Hotkeys final : public GlobalHotkeys {
public:
    bool registerHotkey(int, const QString &) override { return false; }
    void unregisterHotkey(int) override {}
    void unregisterAll() override {}
};

class Stacking final : public WindowStacking {
public:
    void keepAbove(QWindow *) override {}
    void raise(QWindow *) override {}
    void setInputTransparent(QWindow *) override {}
    bool ownWindowActive() const override { return false; }
};

// The program paints the colour itself.
class Fill final : public SolidWindowFill {
public:
    bool available() const override { return false; }
    void fill(QWindow *, QRgb) override {}
};

class Ramps final : public GammaRamps {
public:
    bool available() const override { return false; }
    bool apply(const Transfer &) override { return false; }
    void restore() override {}
    bool isApplied() const override { return false; }
};

class Awake final : public KeepAwake {
public:
    void inhibit(const QString &) override {}
    void release() override {}
};

class Lock final : public WorkstationLock {
public:
    void lock(Result done) override
    {
        if (done) {
            done(false);
        }
    }
};

class Keyboard final : public KeyboardBlocker {
public:
    bool grab(QWindow *) override { return false; }
    void release() override {}
    bool isGrabbed() const override { return false; }
};

class Taskbar final : public TaskbarControl {
public:
    bool supportsTransparency() const override { return false; }
    bool setTaskbarVisible(bool) override { return false; }
    int runTransparencyHelper(bool) override { return 2; }
};

class Theme final : public DesktopTheme {
public:
    bool canSwitchTheme() const override { return false; }
    bool applyDarkTheme(bool) override { return false; }
};

class Startup final : public Autostart {
public:
    bool setEnabled(bool, const QString &, const QStringList &) override { return false; }
    bool isEnabled() const override { return false; }
};

class Admin final : public Elevation {
public:
    bool isElevated() const override { return false; }
    bool startElevated(const QStringList &) override { return false; }
};

class EventLog final : public EventLogSource {
public:
    QList<TimedEvent> queryEventLog(const QString &, const QString &) override { return {}; }
    QString description() const override { return QStringLiteral("no event log"); }
};

// A system without a backend still names itself by the operating system Qt was built for.
class Identity final : public SystemIdentity {
public:
    QString platformName() const override;
    QString deviceLabel() const override;
};

// Starts nothing: the user is told where the installer was saved and runs it by hand.
class Installer final : public InstallerLauncher {
public:
    bool launch(const QString &) override { return false; }
};

// No keyring: callers keep their secrets by their own fallback. Answers still come from the event loop, as a real
// store's do, and none comes once the stand-in is gone.
class Secrets final : public SecretStore {
public:
    void read(const QString &key, ReadHandler handler) override;
    void write(const QString &key, const QByteArray &secret, WriteHandler handler) override;
    void remove(const QString &key, WriteHandler handler) override;
    bool isAvailable() const override { return false; }

private:
    QObject m_context;
};

// Nothing is known: only input counts.
class Activity final : public ActivityHints {
public:
    State state() const override { return {}; }
    void refresh() override {}
};

// Nothing is known: never quiet, and never a change.
class Quiet final : public QuietSignals {
public:
    State state() const override { return {}; }
};

// Plays nothing.
class Sound final : public BreakSound {
public:
    void startMusic(const QString &) override {}
    void stopMusic() override {}
    void playAlert(const QString &) override {}
};

// Fills every empty slot with its stand-in.
void fillMissing(PlatformServices &services);

} // namespace Unavailable
