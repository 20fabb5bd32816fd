#pragma once

#include "app/runtime/AutoPause.h"
#include "app/runtime/UsageSampler.h"
#include "state/AppState.h"
#include "ui/widgets/LazyPageStack.h"

#include <QMainWindow>
#include <QVariantMap>

class Clock;
class CloudSync;
class ExercisesPage;
class FilterOverlayController;
class PlaceholderPage;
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
    explicit MainWindow(PlatformServices &platform, Clock *clock = nullptr, QWidget *parent = nullptr);
    ~MainWindow() override;

    AppState &state() { return m_state; }
    PlatformServices &platform() { return m_platform; }
    ReminderScheduler *reminders() const { return m_reminders; }
    FilterOverlayController *filterOverlays() const { return m_filterOverlays; }
    // The pages are built the first time they are shown or asked for; these accessors build them.
    ProtectPage *protectPage() const;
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
    bool trayHintShown() const { return m_trayHintShown; }
    SettingsPage *settingsPage() const;
    QNetworkAccessManager *network() const { return m_network; }
    UpdateManager *updateManager() const { return m_updateManager; }
    UpdateFlow *updateFlow() const { return m_updates; }

    static QString findAssetPath(const QString &relative);
    static QWidget *wrapPage(QWidget *page);

public slots:
    void showWindowFromTray();
    void toggleProtection();
    void switchPage(int index);
    void applyRuntimeState();
    void refreshUi();
    void trackUsage();
    void quitFromTray();
    void setStartWithWindows(bool enabled);

    // Filter overlays
    void syncFilterOverlays();
    void updateFilterOverlay();
    void ensureOverlaysVisible();
    // Automatic filter control
    void updateForegroundPauseState();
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
    // Updates
    void startUpdateCheck(bool manual);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *createSidebar();
    QWidget *createTopBar();
    QPushButton *createNavButton(const QString &text, int id);
    void createPages();
    ProtectPage *createProtectPage();
    ExercisesPage *createExercisesPage();
    SettingsPage *createSettingsPage();
    ReportsPage *createReportsPage();
    void createTrayIcon();
    bool foregroundTimerNeeded() const;

    AppState m_state;
    PlatformServices &m_platform;
    AutoPause m_autoPause;
    UsageSampler m_usageSampler;

    LazyPageStack *m_stack = nullptr;
    Sidebar *m_sidebar = nullptr;
    QButtonGroup *m_navigation = nullptr;

    ReminderScheduler *m_reminders = nullptr;
    FilterOverlayController *m_filterOverlays = nullptr;
    QTimer *m_foregroundTimer = nullptr;
    QTimer *m_overlayKeeperTimer = nullptr;
    QTimer *m_usageTimer = nullptr;
    QTimer *m_dayNightTimer = nullptr;
    QNetworkAccessManager *m_network = nullptr;
    SupabaseClient *m_cloud = nullptr;
    CloudSync *m_cloudSync = nullptr;
    UpdateManager *m_updateManager = nullptr;
    UpdateFlow *m_updates = nullptr;

    TrayIcon *m_tray = nullptr;
    bool m_quitting = false;
    bool m_trayHintShown = false;
};
