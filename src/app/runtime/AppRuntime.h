#pragma once

#include "app/runtime/UsageSampler.h"
#include "state/AppAction.h"
#include "state/AppState.h"
#include "state/AutoPause.h"

#include <QObject>
#include <QSettings>

class AutoDarkControl;
class AutoFilterControl;
class Clock;
class CloudSync;
class FilterOverlayController;
class FocusOverlayController;
class HotkeyActions;
class MagicToolbarControl;
class MiniWindowControl;
class PauseControl;
class QNetworkAccessManager;
class QTimer;
class ReminderScheduler;
class SupabaseClient;
class UpdateManager;
struct PlatformServices;

// Everything that runs while the window is closed: the settings, the filter and its automatic control, the
// shortcuts, the reminders, screen-time sampling, the cloud work and the update check. It builds no window.
//
// Each component follows only the keys it reads: a change of the settings reaches the components subscribed
// to one of its keys and no other, and no reaction changes a key its own component follows. The pause of the
// automatic control reaches the filter and the reminder timers the same way.
class AppRuntime : public QObject {
    Q_OBJECT

public:
    static constexpr int kDayNightIntervalMs = 60000;
    static constexpr int kForegroundIntervalMs = 2000;
    static constexpr int kOverlayKeeperIntervalMs = 1000;

    // What each component follows.
    static PrefKeys filterKeys();
    static PrefKeys reminderKeys();
    static PrefKeys foregroundKeys();
    static PrefKeys dayNightKeys();
    static PrefKeys hotkeyKeys();
    static PrefKeys focusKeys();
    static PrefKeys miniWindowKeys();
    static PrefKeys autoDarkKeys();
    static PrefKeys magicToolbarKeys();

    // How often each component has applied the settings since start: a change applies each subscribed
    // component once, and the tests and the run-time log read these.
    struct Counts {
        int filter = 0;
        int reminders = 0;
        int foreground = 0;
        int dayNight = 0;
        int hotkeys = 0;
        int autostart = 0;
        int focus = 0;
        int miniWindow = 0;
        int autoDark = 0;
        int magicToolbar = 0;
    };

    // The settings are loaded (preferences, history, import of earlier usage, day rollover) before anything else
    // is built; nothing runs before start().
    explicit AppRuntime(PlatformServices &platform, Clock *clock = nullptr, QObject *parent = nullptr);
    ~AppRuntime() override;

    // Applies the settings once to every component, takes the shortcuts, rewrites the autostart entry, arms the
    // first update check and resumes a stored cloud session.
    void start();
    // Lets go of what the system holds for the program (the shortcuts). The window's quit calls it.
    void shutdown();

    // What comes next, in a line for the tray's tooltip: "Paused until 14:30", "Next break in 12 min", or empty
    // when no break is coming.
    QString statusLine() const;

public slots:
    // Carries out one action of the shared vocabulary (shortcuts, tray menu, remote commands).
    void perform(const AppAction &action);

public:
    QSettings &store() { return m_store; }
    AppState &state() { return m_state; }
    const AppState &state() const { return m_state; }
    PlatformServices &platform() { return m_platform; }
    AutoPause &autoPause() { return m_autoPause; }
    const UsageSampler &usageSampler() const { return m_usageSampler; }
    FilterOverlayController *filterOverlays() const { return m_filterOverlays; }
    FocusOverlayController *focusOverlay() const { return m_focusOverlay; }
    MiniWindowControl *miniWindow() const { return m_miniWindow; }
    AutoDarkControl *autoDark() const { return m_autoDark; }
    MagicToolbarControl *magicToolbar() const { return m_magicToolbar; }
    AutoFilterControl *autoFilter() const { return m_autoFilter; }
    PauseControl *pauseControl() const { return m_pauseControl; }
    HotkeyActions *hotkeyActions() const { return m_hotkeys; }
    ReminderScheduler *reminders() const { return m_reminders; }
    QNetworkAccessManager *network() const { return m_network; }
    SupabaseClient *cloudClient() const { return m_cloud; }
    CloudSync *cloudSync() const { return m_cloudSync; }
    UpdateManager *updateManager() const { return m_updateManager; }
    QTimer *foregroundTimer() const { return m_foregroundTimer; }
    QTimer *overlayKeeperTimer() const { return m_overlayKeeperTimer; }
    QTimer *usageTimer() const { return m_usageTimer; }
    QTimer *dayNightTimer() const { return m_dayNightTimer; }
    const Counts &counts() const { return m_counts; }

signals:
    // What statusLine() says may have changed: a change of the settings or of the pause has been applied.
    void statusChanged();

public slots:
    // The usage timer's work: one screen-time sample, then what follows the user's idle time.
    void trackUsage();
    // One foreground check, when the checks have anything to do.
    void updateForegroundPauseState();

private:
    void onChanged(const PrefKeys &keys);
    void onPauseChanged();
    void applyFilter();
    void applyOverlayKeeper();
    void applyReminders();
    void applyForeground(bool rulesEdited);
    void applyDayNight();
    void applyHotkeys();
    void applyAutostart();
    void applyFocus();
    void applyMiniWindow();
    void applyAutoDark();
    void applyMagicToolbar();

    QSettings m_store; // the program's one settings store, shared by the settings and the cloud session
    AppState m_state;
    PlatformServices &m_platform;
    AutoPause m_autoPause;
    UsageSampler m_usageSampler;
    FilterOverlayController *m_filterOverlays;
    FocusOverlayController *m_focusOverlay;
    AutoFilterControl *m_autoFilter;
    PauseControl *m_pauseControl;
    HotkeyActions *m_hotkeys;
    ReminderScheduler *m_reminders;
    MiniWindowControl *m_miniWindow;
    AutoDarkControl *m_autoDark;
    MagicToolbarControl *m_magicToolbar;
    QNetworkAccessManager *m_network;
    SupabaseClient *m_cloud;
    CloudSync *m_cloudSync;
    UpdateManager *m_updateManager;
    QTimer *m_foregroundTimer;
    QTimer *m_overlayKeeperTimer;
    QTimer *m_usageTimer;
    QTimer *m_dayNightTimer;
    Counts m_counts;
    bool m_started = false;
    bool m_inChange = false;
    bool m_pauseChangedInChange = false;
};
