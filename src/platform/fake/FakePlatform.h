#pragma once

#include "platform/PlatformServices.h"
#include "platform/fake/FakeQuietSignals.h"
#include "platform/fake/FakeSecretStore.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>

// A platform that tests drive by hand: set the idle time and the foreground window, fire hotkeys, and
// read back what the program asked of the system.
class FakeIdleTime final : public IdleTimeSource {
public:
    std::optional<qint64> idleMilliseconds() const override { return idle; }
    std::optional<qint64> idle = 0;
};

class FakeForeground final : public ForegroundWindowSource {
public:
    std::optional<ForegroundWindow> foregroundWindow() const override
    {
        ++queries;
        return window;
    }
    // Brings a window to the front (nothing for "no window") and reports it, as an event-driven source does.
    void bringToFront(const std::optional<ForegroundWindow> &front)
    {
        window = front;
        emit changed();
    }
    // Set directly, the change is only seen by the next query (a source that cannot report changes).
    std::optional<ForegroundWindow> window;
    mutable int queries = 0;
};

class FakeHotkeys final : public GlobalHotkeys {
    Q_OBJECT
public:
    bool registerHotkey(int id, const QString &combination) override;
    void unregisterHotkey(int id) override
    {
        registered.remove(id);
        unregistered.append(id);
    }
    void unregisterAll() override;
    Qt::Key unshiftedKey(quint32 nativeScanCode) override { return unshifted.value(nativeScanCode, Qt::Key_unknown); }
    // Simulates the user pressing a registered combination.
    bool press(const QString &combination);

    QHash<int, QString> registered;
    QStringList refused;               // combinations "taken by another program"
    QList<int> unregistered;           // ids released one by one, in order
    QHash<quint32, Qt::Key> unshifted; // scan code to the key it gives without Shift
    int registerCalls = 0;
    int unregisterAllCalls = 0;
};

class FakeStacking final : public WindowStacking {
public:
    void keepAbove(QWindow *window) override { keptAbove.append(window); }
    void raise(QWindow *window) override { raised.append(window); }
    void setInputTransparent(QWindow *window) override { inputTransparent.append(window); }
    bool ownWindowActive() const override { return ownActive; }
    bool canBlendWindows() const override { return blending; }
    bool reportsStackingChanges() const override { return reportsChanges; }
    void watchStacking(const QList<QWindow *> &windows) override { watched = windows; }

    QList<QWindow *> keptAbove;
    QList<QWindow *> raised;
    QList<QWindow *> inputTransparent;
    bool ownActive = false;
    bool blending = true;
    // Like the Windows keeper by default: no change reports, the caller checks on a timer.
    bool reportsChanges = false;
    QList<QWindow *> watched;
};

class FakeSolidFill final : public SolidWindowFill {
public:
    bool available() const override { return isAvailable; }
    void fill(QWindow *window, QRgb premultiplied) override { fills.append({window, premultiplied}); }

    bool isAvailable = false; // off by default: the overlays paint themselves, as offscreen
    QList<QPair<QWindow *, QRgb>> fills;
};

class FakeGammaRamps final : public GammaRamps {
public:
    bool available() const override { return isAvailable; }
    bool apply(const Transfer &transfer) override
    {
        applied.append(transfer);
        inForce = true;
        return isAvailable;
    }
    void restore() override
    {
        if (inForce) {
            ++restoreCalls;
        }
        inForce = false;
    }
    bool isApplied() const override { return inForce; }

    bool isAvailable = false;
    bool inForce = false;
    QList<Transfer> applied;
    int restoreCalls = 0;
};

class FakeKeepAwake final : public KeepAwake {
public:
    void inhibit(const QString &) override
    {
        active = true;
        ++inhibitCalls;
    }
    void release() override
    {
        active = false;
        ++releaseCalls;
    }
    bool active = false;
    int inhibitCalls = 0;
    int releaseCalls = 0;
};

class FakeLock final : public WorkstationLock {
public:
    void lock(Result done) override
    {
        ++lockCalls;
        if (onLock) {
            onLock();
        }
        if (done) {
            done(available);
        }
    }
    bool available = true;
    int lockCalls = 0;
    std::function<void()> onLock; // runs inside the lock request, to see the state the program locks in
};

class FakeKeyboardBlocker final : public KeyboardBlocker {
public:
    bool grab(QWindow *target) override
    {
        grabbedFor = target;
        return true;
    }
    void release() override { grabbedFor = nullptr; }
    bool isGrabbed() const override { return grabbedFor != nullptr; }
    QWindow *grabbedFor = nullptr;
};

class FakeTaskbar final : public TaskbarControl {
public:
    bool setTaskbarVisible(bool isVisible) override
    {
        visible = isVisible;
        return true;
    }
    int runTransparencyHelper(bool transparent) override
    {
        helperRuns.append(transparent);
        return helperExitCode;
    }
    bool visible = true;
    QList<bool> helperRuns;
    int helperExitCode = 0;
};

class FakeDesktopTheme final : public DesktopTheme {
public:
    bool canSwitchTheme() const override { return switchable; }
    bool applyDarkTheme(bool isDark) override
    {
        dark = isDark;
        ++applyCalls;
        return switchable;
    }
    bool switchable = true;
    bool dark = false;
    int applyCalls = 0;
};

class FakeAutostart final : public Autostart {
public:
    bool setEnabled(bool isEnabled, const QString &executable, const QStringList &arguments) override
    {
        enabled = isEnabled;
        lastExecutable = executable;
        lastArguments = arguments;
        return true;
    }
    bool isEnabled() const override { return enabled; }
    bool enabled = false;
    QString lastExecutable;
    QStringList lastArguments;
};

class FakeElevation final : public Elevation {
public:
    bool isElevated() const override { return elevated; }
    bool startElevated(const QStringList &arguments) override
    {
        elevatedStarts.append(arguments);
        return allowElevatedStart;
    }
    bool elevated = false;
    bool allowElevatedStart = true;
    QList<QStringList> elevatedStarts;
};

class FakeEventLog final : public EventLogSource {
public:
    QList<TimedEvent> queryEventLog(const QString &channel, const QString &query) override
    {
        queries.append({channel, query});
        return channels.value(channel);
    }
    std::optional<qint64> endOfLog() const override { return end; }
    QString description() const override { return QStringLiteral("test event log"); }
    QString problem() const override { return problemText; }

    QHash<QString, QList<TimedEvent>> channels; // by channel name
    QString problemText;                        // why the log told nothing
    std::optional<qint64> end;                  // set: behaves like a copied log that ends there
    QList<QPair<QString, QString>> queries;     // channel and query of each call
};

class FakeIdentity final : public SystemIdentity {
public:
    QString platformName() const override { return platform; }
    QString deviceLabel() const override { return label; }
    QString exampleProgram() const override { return example; }
    QString platform = QStringLiteral("linux");
    QString label = QStringLiteral("test-host");
    QString example = QStringLiteral("notepad.exe");
};

class FakeInstallerLauncher final : public InstallerLauncher {
public:
    bool launch(const QString &installerPath) override
    {
        launched.append(installerPath);
        return accepts;
    }
    QString stagingFolder() const override { return folder.isEmpty() ? InstallerLauncher::stagingFolder() : folder; }
    QStringList launched; // paths handed over, in order
    bool accepts = true;
    QString folder; // set by a test, usually to a temporary directory
};

class FakeActivityHints final : public ActivityHints {
public:
    State state() const override { return current; }
    void refresh() override { ++refreshes; }
    State current;
    int refreshes = 0;
};

// Owns one of each fake and hands out a PlatformServices whose members point at them.
class FakePlatform {
public:
    FakePlatform();
    ~FakePlatform();
    PlatformServices &services() { return *m_services; }

    FakeIdleTime *idle;
    FakeForeground *foreground;
    FakeHotkeys *hotkeys;
    FakeStacking *stacking;
    FakeSolidFill *solidFill;
    FakeGammaRamps *gammaRamps;
    FakeKeepAwake *keepAwake;
    FakeLock *lock;
    FakeKeyboardBlocker *keyboard;
    FakeTaskbar *taskbar;
    FakeDesktopTheme *theme;
    FakeAutostart *autostart;
    FakeElevation *elevation;
    FakeEventLog *eventLog;
    FakeIdentity *identity;
    FakeInstallerLauncher *installer;
    FakeSecretStore *secrets;
    FakeActivityHints *activity;
    FakeQuietSignals *quiet;

private:
    std::unique_ptr<PlatformServices> m_services;
};
