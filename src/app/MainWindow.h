#pragma once

#include "app/runtime/AutoPause.h"
#include "app/runtime/UsageSampler.h"
#include "state/AppState.h"
#include "ui/vision/VisionTest.h"
#include "ui/widgets/LazyPageStack.h"

#include <QMainWindow>
#include <QVariantMap>

class AccountViews;
class AutoFilterControl;
class Clock;
class CloudSync;
class DashboardPage;
class DevicesPage;
class ExercisesPage;
class HotkeyActions;
class FilterOverlayController;
class ProtectPage;
class QButtonGroup;
class QNetworkAccessManager;
class QPushButton;
class QStackedWidget;
class QTimer;
class ReminderScheduler;
class ReportsPage;
class SettingsPage;
class Sidebar;
class SupabaseClient;
class TrayIcon;
class UpdateFlow;
class UpdateManager;
struct PlatformServices;

// The program's hub: owns the settings, the timers, the tray icon and the pages and wires them together.
// The work itself lives in the classes it owns; this class composes them.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // The vision self-tests: 0 Amsler grid, 1 astigmatism, 2 visual acuity, 3 colour vision.
    using VisionTest = ::VisionTest;

    explicit MainWindow(PlatformServices &platform, Clock *clock = nullptr, QWidget *parent = nullptr);
    ~MainWindow() override;

    AppState &state() { return m_state; }
    PlatformServices &platform() { return m_platform; }
    ReminderScheduler *reminders() const { return m_reminders; }
    FilterOverlayController *filterOverlays() const { return m_filterOverlays; }
    // The pages are built the first time they are shown or asked for; these accessors build them.
    DashboardPage *dashboardPage() const;
    ProtectPage *protectPage() const;
    ExercisesPage *exercisesPage() const;
    ReportsPage *reportsPage() const;
    SupabaseClient *cloudClient() const { return m_cloud; }
    CloudSync *cloudSync() const { return m_cloudSync; }
    TrayIcon *trayIcon() const { return m_tray; }
    LazyPageStack *pageStack() const { return m_stack; }
    QButtonGroup *navigationGroup() const { return m_navigation; }
    QTimer *foregroundTimer() const { return m_foregroundTimer; }
    QTimer *overlayKeeperTimer() const { return m_overlayKeeperTimer; }
    QTimer *usageTimer() const { return m_usageTimer; }
    const UsageSampler &usageSampler() const { return m_usageSampler; }
    QTimer *dayNightTimer() const { return m_dayNightTimer; }
    AutoPause &autoPause() { return m_autoPause; }
    bool isAutoPaused() const { return m_autoPause.isPaused(); }
    AutoFilterControl *autoFilter() const { return m_autoFilter; }
    HotkeyActions *hotkeyActions() const { return m_hotkeys; }
    bool trayHintShown() const { return m_trayHintShown; }
    SettingsPage *settingsPage() const;
    DevicesPage *devicesPage() const;
    AccountViews *accountViews() const { return m_account; }
    QPushButton *profileButton() const { return m_profileButton; }
    QNetworkAccessManager *network() const { return m_network; }
    UpdateManager *updateManager() const { return m_updateManager; }
    UpdateFlow *updateFlow() const { return m_updates; }

    static QString findAssetPath(const QString &relative);
    static QWidget *wrapPage(QWidget *page);
    // Reads a shortcut's text form ("Ctrl+Alt+B"); the key stays Qt::Key_unknown when none is named.
    static bool parseKeySequence(const QString &text, Qt::Key &key, Qt::KeyboardModifiers &modifiers);
    bool foregroundWindowLooksFullScreen() const;

public slots:
    void showWindowFromTray();
    void toggleProtection();
    void switchPage(int index);
    void applyRuntimeState();
    void refreshUi();
    void trackUsage();
    void quitFromTray();
    void setStartWithWindows(bool enabled);
    // Run one guided exercise or one vision self-test modally, on top of this window.
    void openExerciseDialog(const ExerciseInfo &exercise);
    void openVisionDialog(MainWindow::VisionTest test);

    // Filter overlays
    void syncFilterOverlays();
    void updateFilterOverlay();
    void ensureOverlaysVisible();
    // Automatic filter control
    void updateForegroundPauseState();
    void checkAppRules();
    void updateDayNightState();
    // Reminders
    void showBreakReminder();
    void showRelaxReminder();
    void previewRelaxReminder();
    void checkExerciseReminder();
    void showExerciseReminder();
    void updateRelaxIdlePauseState();
    // Desktop theme
    void updateAutoDarkState();
    // Hotkeys
    void registerHotkeys();
    void unregisterHotkeys();
    // Cloud
    void pushDailyReport();
    void refreshDailyReports();
    void scheduleSettingsPush();
    void pushCloudSettings();
    void applyCloudSettings(const QVariantMap &payload, qint64 updatedAtMs);
    void applyPendingCommand(const QVariantMap &command);
    // Account and devices views
    void openProfileDialog();
    void updateProfileDialog();
    void updateCloudUi();
    void refreshProfileAvatar();
    void updateDevicesUi();
    // Updates
    void startUpdateCheck(bool manual);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *createSidebar();
    QWidget *createTopBar();
    QPushButton *createNavButton(const QString &text, int id);
    void createPages();
    DashboardPage *createDashboardPage();
    ProtectPage *createProtectPage();
    ExercisesPage *createExercisesPage();
    SettingsPage *createSettingsPage();
    ReportsPage *createReportsPage();
    DevicesPage *createDevicesPage();
    void createTrayIcon();
    bool foregroundTimerNeeded() const;

    AppState m_state;
    PlatformServices &m_platform;
    AutoPause m_autoPause;
    UsageSampler m_usageSampler;

    LazyPageStack *m_stack = nullptr;
    Sidebar *m_sidebar = nullptr;
    QButtonGroup *m_navigation = nullptr;
    QPushButton *m_profileButton = nullptr;

    ReminderScheduler *m_reminders = nullptr;
    FilterOverlayController *m_filterOverlays = nullptr;
    AutoFilterControl *m_autoFilter = nullptr;
    HotkeyActions *m_hotkeys = nullptr;
    QTimer *m_foregroundTimer = nullptr;
    QTimer *m_overlayKeeperTimer = nullptr;
    QTimer *m_usageTimer = nullptr;
    QTimer *m_dayNightTimer = nullptr;
    QNetworkAccessManager *m_network = nullptr;
    SupabaseClient *m_cloud = nullptr;
    CloudSync *m_cloudSync = nullptr;
    QNetworkAccessManager *m_avatarNetwork = nullptr;
    AccountViews *m_account = nullptr;
    UpdateManager *m_updateManager = nullptr;
    UpdateFlow *m_updates = nullptr;

    TrayIcon *m_tray = nullptr;
    bool m_quitting = false;
    bool m_trayHintShown = false;
};
