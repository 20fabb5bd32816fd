#pragma once

#include "platform/DesktopSupport.h"
#include "state/PrefKeys.h"
#include "ui/vision/VisionTest.h"
#include "ui/widgets/LazyPageStack.h"

#include <QMainWindow>
#include <memory>

class AccountViews;
class AppRuntime;
class AppState;
class Clock;
class DashboardPage;
class DevicesPage;
struct ExerciseInfo;
class ExercisesPage;
class ProtectPage;
class QButtonGroup;
class QNetworkAccessManager;
class QPushButton;
class ReportsPage;
class SettingsPage;
class Sidebar;
class TopSearch;
class TrayIcon;
class UpdateFlow;
struct PlatformServices;

// The window over the runtime: sidebar, top bar, pages, tray icon and menu, and the dialogs they open. It holds
// no runtime logic of its own; closing it to the tray stops nothing.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // A view over a runtime that lives longer than the window; the runtime is started by its owner.
    explicit MainWindow(AppRuntime &runtime, QWidget *parent = nullptr);
    // A window with a runtime of its own, started at the end of the construction.
    explicit MainWindow(PlatformServices &platform, Clock *clock = nullptr, QWidget *parent = nullptr);
    ~MainWindow() override;

    AppRuntime &runtime() const { return m_runtime; }
    AppState &state();
    // The pages are built the first time they are shown or asked for; these accessors build them.
    DashboardPage *dashboardPage() const;
    ProtectPage *protectPage() const;
    ExercisesPage *exercisesPage() const;
    ReportsPage *reportsPage() const;
    SettingsPage *settingsPage() const;
    DevicesPage *devicesPage() const;
    TrayIcon *trayIcon() const { return m_tray; }
    LazyPageStack *pageStack() const { return m_stack; }
    QButtonGroup *navigationGroup() const { return m_navigation; }
    bool trayHintShown() const { return m_trayHintShown; }
    // What works on this desktop as the Settings page shows it: the platform's rows and the tray's.
    DesktopSupport desktopSupport() const;
    AccountViews *accountViews() const { return m_account; }
    QPushButton *profileButton() const { return m_profileButton; }
    TopSearch *topSearch() const { return m_search; }
    UpdateFlow *updateFlow() const { return m_updates; }
    // How often the built pages were brought up to date: once per event-loop turn at most, whatever changed.
    int pageRefreshCount() const { return m_pageRefreshCount; }

public slots:
    void showWindowFromTray();
    void toggleProtection();
    void switchPage(int index);
    void quitFromTray();
    // Run one guided exercise or one vision self-test modally, on top of this window.
    void openExerciseDialog(const ExerciseInfo &exercise);
    void openVisionDialog(VisionTest test);
    void startUpdateCheck(bool manual);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    MainWindow(AppRuntime *runtime, bool owned, QWidget *parent);
    QWidget *createSidebar();
    QWidget *createTopBar();
    void createPages();
    DashboardPage *createDashboardPage();
    ProtectPage *createProtectPage();
    ExercisesPage *createExercisesPage();
    SettingsPage *createSettingsPage();
    ReportsPage *createReportsPage();
    DevicesPage *createDevicesPage();
    void createTrayIcon();
    void onStateChanged(const PrefKeys &keys);
    // Queues one refresh of the built pages; further requests before it runs join it.
    void schedulePageRefresh();
    void refreshPages();
    void refreshReports();
    void updateTray();
    // Once per kind of session: what important service this desktop lacks, shown at the first start there.
    void showDesktopNoticeOnce();
    void showNoTrayNotice();

    std::unique_ptr<AppRuntime> m_ownedRuntime;
    AppRuntime &m_runtime;

    LazyPageStack *m_stack = nullptr;
    Sidebar *m_sidebar = nullptr;
    QButtonGroup *m_navigation = nullptr;
    QPushButton *m_profileButton = nullptr;
    TopSearch *m_search = nullptr;
    QNetworkAccessManager *m_avatarNetwork = nullptr;
    AccountViews *m_account = nullptr;
    UpdateFlow *m_updates = nullptr;

    TrayIcon *m_tray = nullptr;
    bool m_quitting = false;
    bool m_trayHintShown = false;
    bool m_noTrayNoticeShown = false;
    bool m_refreshPending = false;
    int m_pageRefreshCount = 0;
};
