#include "app/MainWindow.h"

#include "app/AccountViews.h"
#include "app/AssetLocator.h"
#include "app/Sidebar.h"
#include "app/TrayIcon.h"
#include "app/pages/DashboardPage.h"
#include "app/pages/DevicesPage.h"
#include "app/pages/ExercisesPage.h"
#include "app/pages/ProtectPage.h"
#include "app/pages/ReportsPage.h"
#include "app/pages/SettingsPage.h"
#include "app/pages/protect/FilterTab.h"
#include "app/runtime/AutoFilterControl.h"
#include "app/runtime/BreakReminders.h"
#include "app/runtime/CloudSync.h"
#include "app/runtime/HotkeyActions.h"
#include "app/runtime/ReminderScheduler.h"
#include "app/runtime/UpdateFlow.h"
#include "cloud/CloudEndpoint.h"
#include "cloud/SupabaseClient.h"
#include "overlays/FilterOverlayController.h"
#include "platform/KeySequenceText.h"
#include "platform/PlatformServices.h"
#include "state/Clock.h"
#include "ui/exercises/ExerciseDialog.h"
#include "ui/widgets/LazyPageStack.h"
#include "ui/widgets/UiBuilders.h"
#include "update/UpdateManager.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kUsageIntervalMs = 30000;
constexpr int kDayNightIntervalMs = 60000;
constexpr int kForegroundIntervalMs = 2000;
constexpr int kOverlayKeeperIntervalMs = 1000;
constexpr int kTrayHintMs = 4000;

enum PageIndex {
    HomePage = 0,
    ProtectPageIndex,
    ExercisesPageIndex,
    ReportsPageIndex,
    SettingsPageIndex,
    DevicesPageIndex
};

QTimer *makeTimer(QObject *parent, int intervalMs, bool singleShot = false)
{
    auto *timer = new QTimer(parent);
    timer->setInterval(intervalMs);
    timer->setSingleShot(singleShot);
    return timer;
}

} // namespace

MainWindow::MainWindow(PlatformServices &platform, Clock *clock, QWidget *parent)
    : QMainWindow(parent), m_state(nullptr, clock, UsageImportSources{QString(), platform.eventLog.get()}),
      m_platform(platform), m_usageSampler(m_state, *platform.idleTime)
{
    setWindowTitle(QStringLiteral("Glarewell"));
    // On screens smaller than the design size (a 1366x768 laptop) the window must still fit, or its lower
    // part could never be reached. The frame is not known before the window manager maps the window, so
    // leave room for a usual title bar and borders.
    const QSize frameAllowance(16, 48);
    const QSize available = QGuiApplication::primaryScreen()
                                ? QGuiApplication::primaryScreen()->availableSize() - frameAllowance
                                : QSize(1540, 940);
    setMinimumSize(QSize(1280, 820).boundedTo(available));
    resize(QSize(1540, 940).boundedTo(available));

    const QString iconPath = findAssetPath(QStringLiteral("assets/app.ico"));
    if (!iconPath.isEmpty()) {
        const QIcon icon(iconPath);
        setWindowIcon(icon);
        QApplication::setWindowIcon(icon);
    }

    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("WindowRoot"));
    auto *rootLayout = new QHBoxLayout(root);
    rootLayout->setContentsMargins(18, 18, 18, 18);
    rootLayout->setSpacing(18);
    rootLayout->addWidget(createSidebar());

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("ContentSurface"));
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(24, 22, 24, 22);
    contentLayout->setSpacing(18);
    contentLayout->addWidget(createTopBar());
    m_stack = new LazyPageStack;
    contentLayout->addWidget(m_stack, 1);
    rootLayout->addWidget(content, 1);
    setCentralWidget(root);

    // The cloud client exists before the pages, so the Reports page knows the account state from the start.
    m_network = new QNetworkAccessManager(this);
    m_cloud = new SupabaseClient(m_network, CloudEndpoint::configurationUrl(), m_platform.identity->platformName(),
                                 m_platform.identity->deviceLabel(), this, &m_state.clock());
    // The account views follow the client before the cloud work does: on sign-in they show the account first.
    m_avatarNetwork = new QNetworkAccessManager(this);
    m_account = new AccountViews(*m_cloud, m_avatarNetwork, m_profileButton->icon().pixmap(36), this);
    m_account->setProfileButton(m_profileButton);
    m_cloudSync = new CloudSync(m_state, *m_cloud, this);
    m_account->setCloudSync(m_cloudSync);
    connect(m_cloudSync, &CloudSync::reportsChanged, this, &MainWindow::refreshDailyReports);
    connect(m_cloudSync, &CloudSync::relaxReminderRequested, this, &MainWindow::showRelaxReminder);

    // Updates: the flow exists before the Settings page that shows its state; the first check is scheduled below.
    m_updateManager = new UpdateManager(m_network, UpdateManager::configuredBaseUrl(), this);
    m_updates = new UpdateFlow(*m_updateManager, *m_platform.installer, this);
    connect(m_updates, &UpdateFlow::quitRequested, this, &MainWindow::quitFromTray);
    createPages();

    // Reminder timers are armed by applyRuntimeState(); the others run from the start.
    m_reminders = new ReminderScheduler(m_state, m_platform, m_autoPause, this);
    m_foregroundTimer = makeTimer(this, kForegroundIntervalMs);
    connect(m_foregroundTimer, &QTimer::timeout, this, &MainWindow::updateForegroundPauseState);
    // One filter overlay per screen, created by the first syncFilterOverlays() (from refreshUi() below).
    m_filterOverlays = new FilterOverlayController(m_state, *m_platform.stacking, m_autoPause, this);
    m_filterOverlays->setSolidFill(m_platform.solidFill.get());
    m_filterOverlays->setGammaRamps(m_platform.gammaRamps.get());
    connect(m_filterOverlays, &FilterOverlayController::pathChanged, this, [this](FilterOverlayController::Path path) {
        if (auto *page = m_stack->builtPageAs<ProtectPage>(ProtectPageIndex)) {
            page->filterTab()->setFilterPath(path);
        }
    });
    m_overlayKeeperTimer = makeTimer(this, kOverlayKeeperIntervalMs);
    connect(m_overlayKeeperTimer, &QTimer::timeout, this, &MainWindow::ensureOverlaysVisible);
    m_autoFilter = new AutoFilterControl(m_state, m_autoPause, *m_platform.foregroundWindow, m_state.clock(), this);
    // A new window in front is checked at once; the timer's period stays the longest wait.
    connect(m_platform.foregroundWindow.get(), &ForegroundWindowSource::changed, this, [this] {
        if (m_foregroundTimer->isActive()) {
            updateForegroundPauseState();
        }
    });
    m_hotkeys = new HotkeyActions(m_state, *m_platform.hotkeys, this);

    m_usageTimer = makeTimer(this, kUsageIntervalMs);
    connect(m_usageTimer, &QTimer::timeout, this, &MainWindow::trackUsage);
    m_usageTimer->start();
    m_dayNightTimer = makeTimer(this, kDayNightIntervalMs);
    connect(m_dayNightTimer, &QTimer::timeout, this, &MainWindow::updateDayNightState);
    m_dayNightTimer->start();

    const auto screensChanged = [this] {
        syncFilterOverlays();
        updateFilterOverlay();
    };
    connect(qApp, &QGuiApplication::screenAdded, this, screensChanged);
    connect(qApp, &QGuiApplication::screenRemoved, this, screensChanged);

    connect(&m_state, &AppState::stateChanged, this, &MainWindow::refreshUi);
    // A change of the pause hides or shows the filter at once; timers and texts follow from the event loop.
    connect(&m_autoPause, &AutoPause::pausedChanged, this, [this] {
        updateFilterOverlay();
        QTimer::singleShot(0, this, &MainWindow::refreshUi);
    });
    createTrayIcon();
    m_reminders->handlers()->setDialogParent(this);
    m_reminders->handlers()->setTrayIcon(m_tray ? m_tray->icon() : nullptr);

    // The program must never be invisible: without a tray a background start still shows the window.
    if (QCoreApplication::arguments().contains(QStringLiteral("--background")) && !m_tray) {
        show();
    }

    // A reminder due right now opens from the event loop, never inside this constructor: a modal window here
    // would hold up the start (and the single-instance endpoint) until it is closed.
    m_reminders->deferChecksToEventLoop();
    refreshUi();
    updateCloudUi();
    updateDevicesUi();
    setStartWithWindows(m_state.startWithWindows());

    // Updates: a silent check shortly after start-up, the user's checks from the Settings page.
    m_updates->scheduleFirstCheck();

    // A session kept from the last run picks up the account work where it left off.
    m_cloudSync->startWithStoredSession();
}

MainWindow::~MainWindow() = default;

QString MainWindow::findAssetPath(const QString &relative)
{
    return AssetLocator::findAssetPath(relative);
}

QWidget *MainWindow::wrapPage(QWidget *page)
{
    return ::wrapPage(page);
}

QWidget *MainWindow::createSidebar()
{
    m_sidebar = new Sidebar;
    m_navigation = m_sidebar->navigation();
    const QStringList names = {QStringLiteral("Home"), QStringLiteral("Protect"), QStringLiteral("Exercises"),
                               QStringLiteral("Reports"), QStringLiteral("Settings")};
    for (int i = 0; i < names.size(); ++i) {
        createNavButton(names.at(i), i);
    }
    m_navigation->button(HomePage)->setChecked(true);
    connect(m_navigation, &QButtonGroup::idClicked, this, &MainWindow::switchPage);
    return m_sidebar;
}

QPushButton *MainWindow::createNavButton(const QString &text, int id)
{
    return m_sidebar->addNavButton(text, id);
}

void MainWindow::createPages()
{
    // Nothing is built here: a start in the tray builds no page at all. Each factory connects its page and brings
    // it up to date, so a page first shown later looks as if it had been there all along.
    m_stack->addPage([this] { return createDashboardPage(); });
    m_stack->addPage([this] { return createProtectPage(); });
    m_stack->addPage([this] { return createExercisesPage(); });
    m_stack->addPage([this] { return createReportsPage(); });
    m_stack->addPage([this] { return createSettingsPage(); });
    m_stack->addPage([this] { return createDevicesPage(); });
}

DashboardPage *MainWindow::dashboardPage() const
{
    return m_stack->pageAs<DashboardPage>(HomePage);
}

ProtectPage *MainWindow::protectPage() const
{
    return m_stack->pageAs<ProtectPage>(ProtectPageIndex);
}

ExercisesPage *MainWindow::exercisesPage() const
{
    return m_stack->pageAs<ExercisesPage>(ExercisesPageIndex);
}

ReportsPage *MainWindow::reportsPage() const
{
    return m_stack->pageAs<ReportsPage>(ReportsPageIndex);
}

SettingsPage *MainWindow::settingsPage() const
{
    return m_stack->pageAs<SettingsPage>(SettingsPageIndex);
}

DevicesPage *MainWindow::devicesPage() const
{
    return m_stack->pageAs<DevicesPage>(DevicesPageIndex);
}

DashboardPage *MainWindow::createDashboardPage()
{
    auto *page = new DashboardPage(m_state);
    connect(page, &DashboardPage::toggleProtectionRequested, this, &MainWindow::toggleProtection);
    connect(page, &DashboardPage::pageRequested, this, &MainWindow::switchPage);
    connect(page, &DashboardPage::visionTestRequested, this, &MainWindow::openVisionDialog);
    page->refreshFromState(m_autoPause.isPaused());
    return page;
}

ProtectPage *MainWindow::createProtectPage()
{
    auto *page = new ProtectPage(m_state);
    connect(page, &ProtectPage::testBreakReminderRequested, this, &MainWindow::showBreakReminder);
    connect(page, &ProtectPage::toggleProtectionRequested, this, &MainWindow::toggleProtection);
    connect(page, &ProtectPage::previewRelaxReminderRequested, this, &MainWindow::previewRelaxReminder);
    connect(page, &ProtectPage::visionTestRequested, this, &MainWindow::openVisionDialog);
    connect(page, &ProtectPage::hotkeyCaptureChanged, m_hotkeys, &HotkeyActions::setSuspended);
    page->filterTab()->setFilterPath(m_filterOverlays->path());
    page->refreshFromState();
    return page;
}

ExercisesPage *MainWindow::createExercisesPage()
{
    auto *page = new ExercisesPage(m_state);
    connect(page, &ExercisesPage::testReminderRequested, this, &MainWindow::showExerciseReminder);
    connect(page, &ExercisesPage::exerciseRequested, this, &MainWindow::openExerciseDialog);
    page->refreshFromState();
    return page;
}

SettingsPage *MainWindow::createSettingsPage()
{
    auto *page = new SettingsPage(m_state);
    connect(page, &SettingsPage::startWithWindowsToggled, this, &MainWindow::setStartWithWindows);
    connect(page, &SettingsPage::openDevicesRequested, this, [this] { switchPage(DevicesPageIndex); });
    connect(page, &SettingsPage::manageProfileRequested, this, &MainWindow::openProfileDialog);
    connect(page, &SettingsPage::checkForUpdatesRequested, this, [this] { startUpdateCheck(true); });
    // The reset also emptied the autostart setting and the stored session; the entry and the account follow.
    connect(page, &SettingsPage::settingsReset, this, [this] { setStartWithWindows(m_state.startWithWindows()); });
    connect(page, &SettingsPage::settingsReset, m_account, &AccountViews::endSessionAfterReset);
    m_updates->setControls(page->updateStatusLabel(), page->checkUpdatesButton(), page->updateProgress());
    m_account->setCloudStatusLabel(page->cloudStatusLabel());
    page->refreshFromState();
    return page;
}

DevicesPage *MainWindow::createDevicesPage()
{
    auto *page = new DevicesPage;
    m_account->setDevicesPage(page);
    return page;
}

ReportsPage *MainWindow::createReportsPage()
{
    auto *page = new ReportsPage(m_state);
    connect(page, &ReportsPage::refreshRequested, m_cloudSync, &CloudSync::refreshReports);
    page->refresh(m_cloudSync->cloudReports(), m_cloud->isSignedIn(), m_cloudSync->cloudReportError());
    m_account->setReportsRefreshButton(page->refreshButton());
    return page;
}

QWidget *MainWindow::createTopBar()
{
    auto *bar = new QWidget;
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    auto *search =
        makeLabel(QStringLiteral(" Search protection, reminders, exercises..."), QStringLiteral("TopSearch"));
    search->setMinimumWidth(320);
    layout->addWidget(search);
    layout->addStretch(1);

    auto *profile = m_profileButton = new QPushButton;
    profile->setObjectName(QStringLiteral("ProfileButton"));
    profile->setFixedSize(46, 46);
    profile->setIconSize(QSize(34, 34));
    profile->setCursor(Qt::PointingHandCursor);
    profile->setIcon(QIcon(
        AssetLocator::renderLogoPixmap(AssetLocator::logoPath(), findAssetPath(QStringLiteral("assets/app.ico")), 36)));
    profile->setStyleSheet(QStringLiteral(
        "QPushButton#ProfileButton { background: rgba(255,255,255,0.12); border: 1px solid rgba(255,255,255,0.24); "
        "border-radius: 23px; padding: 4px; }QPushButton#ProfileButton:hover { background: rgba(132,72,198,0.65); "
        "border-color: rgba(201,145,255,0.85); }"));
    profile->setToolTip(QStringLiteral("Profile · sign in or create an account"));
    layout->addWidget(profile);
    return bar;
}

void MainWindow::switchPage(int index)
{
    if (!m_stack) {
        return;
    }
    m_stack->showPage(index);
    if (QAbstractButton *button = m_navigation ? m_navigation->button(index) : nullptr) {
        if (!button->isChecked()) {
            button->setChecked(true);
        }
    }
}

void MainWindow::createTrayIcon()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return;
    }
    QGuiApplication::setQuitOnLastWindowClosed(false);
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { m_quitting = true; });

    QIcon icon = QApplication::windowIcon();
    if (icon.isNull()) {
        const QString iconPath = findAssetPath(QStringLiteral("assets/app.ico"));
        if (!iconPath.isEmpty()) {
            icon = QIcon(iconPath);
        }
    }
    m_tray = new TrayIcon(icon, this);
    connect(m_tray, &TrayIcon::openRequested, this, &MainWindow::showWindowFromTray);
    connect(m_tray, &TrayIcon::toggleProtectionRequested, this, &MainWindow::toggleProtection);
    connect(m_tray, &TrayIcon::startWithWindowsToggled, this, &MainWindow::setStartWithWindows);
    connect(m_tray, &TrayIcon::quitRequested, this, &MainWindow::quitFromTray);
}

void MainWindow::showWindowFromTray()
{
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::toggleProtection()
{
    m_state.setProtectionEnabled(!m_state.protectionEnabled());
}

void MainWindow::quitFromTray()
{
    m_quitting = true;
    close();
    QCoreApplication::quit();
}

void MainWindow::openExerciseDialog(const ExerciseInfo &exercise)
{
    ExerciseDialog dialog(exercise, &m_state, this);
    dialog.exec();
}

void MainWindow::openVisionDialog(MainWindow::VisionTest test)
{
    if (std::unique_ptr<QDialog> dialog = createVisionTestDialog(test, this)) {
        dialog->exec();
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    unregisterHotkeys();
    if (!m_quitting && m_tray && m_tray->isVisible()) {
        hide();
        event->ignore();
        if (!m_trayHintShown) {
            m_trayHintShown = true;
            m_tray->showMessage(
                QStringLiteral("Glarewell"),
                QStringLiteral(
                    "Still running in the background. Protection stays active until you quit from the tray."),
                kTrayHintMs);
        }
        return;
    }
    event->accept();
}

void MainWindow::setStartWithWindows(bool enabled)
{
    m_state.setStartWithWindows(enabled);
    m_platform.autostart->setEnabled(enabled, QCoreApplication::applicationFilePath(),
                                     {QStringLiteral("--background")});
    if (m_tray) {
        m_tray->setStartWithWindows(enabled);
    }
}

bool MainWindow::foregroundTimerNeeded() const
{
    const bool protectionRules =
        m_state.protectionEnabled() &&
        (m_state.autoPauseEnabled() || m_state.appRulesEnabled() || m_state.fullScreenAutoPauseEnabled());
    return protectionRules || m_state.magicWindowEnabled() || m_state.miniFloatingWindowEnabled();
}

void MainWindow::applyRuntimeState()
{
    syncFilterOverlays();
    updateForegroundPauseState();
    updateFilterOverlay();

    m_reminders->applyTimers();

    if (foregroundTimerNeeded()) {
        if (!m_foregroundTimer->isActive()) {
            m_foregroundTimer->start();
        }
    } else {
        m_foregroundTimer->stop();
        m_autoFilter->releasePause(); // a lifted pause queues the refresh
    }

    // Where the platform reports what comes over the overlays, the controller follows that instead of a timer.
    if (!m_state.protectionEnabled() || m_autoPause.isPaused() || m_platform.stacking->reportsStackingChanges()) {
        m_overlayKeeperTimer->stop();
    } else if (!m_overlayKeeperTimer->isActive()) {
        m_overlayKeeperTimer->start();
    }
    // The focus overlay is configured here once it exists.
}

void MainWindow::refreshUi()
{
    const bool protection = m_state.protectionEnabled();
    if (m_tray) {
        m_tray->setProtectionEnabled(protection);
        m_tray->setStartWithWindows(m_state.startWithWindows());
    }
    // Pages not built yet are brought up to date when they are.
    if (auto *page = m_stack->builtPageAs<DashboardPage>(HomePage)) {
        page->refreshFromState(m_autoPause.isPaused());
    }
    if (auto *page = m_stack->builtPageAs<ProtectPage>(ProtectPageIndex)) {
        page->refreshFromState();
    }
    if (auto *page = m_stack->builtPageAs<ExercisesPage>(ExercisesPageIndex)) {
        page->refreshFromState();
    }
    if (auto *page = m_stack->builtPageAs<SettingsPage>(SettingsPageIndex)) {
        page->refreshFromState();
    }
    refreshDailyReports();

    applyRuntimeState();
    registerHotkeys();
    updateDayNightState();
}

void MainWindow::syncFilterOverlays()
{
    m_filterOverlays->syncOverlays();
}

void MainWindow::updateFilterOverlay()
{
    m_filterOverlays->updateOverlays();
}

void MainWindow::ensureOverlaysVisible()
{
    m_filterOverlays->ensureVisible();
}

void MainWindow::trackUsage()
{
    m_usageSampler.sample();
    updateRelaxIdlePauseState();
    updateAutoDarkState();
}

void MainWindow::updateForegroundPauseState()
{
    // The magic toolbar and the mini window are updated here first once they exist.
    m_autoFilter->updateForegroundPauseState();
}

void MainWindow::checkAppRules()
{
    m_autoFilter->checkAppRules();
}

bool MainWindow::foregroundWindowLooksFullScreen() const
{
    return m_autoFilter->foregroundWindowLooksFullScreen();
}

void MainWindow::updateDayNightState()
{
    m_autoFilter->updateDayNightState();
}

void MainWindow::showBreakReminder()
{
    m_reminders->handlers()->showBreakReminder();
}

void MainWindow::showRelaxReminder()
{
    m_reminders->handlers()->showRelaxReminder();
}

void MainWindow::previewRelaxReminder()
{
    m_reminders->handlers()->previewRelaxReminder();
}

void MainWindow::checkExerciseReminder()
{
    m_reminders->handlers()->checkExerciseReminder();
}

void MainWindow::showExerciseReminder()
{
    m_reminders->handlers()->showExerciseReminder();
}

void MainWindow::updateRelaxIdlePauseState()
{
    m_reminders->handlers()->updateRelaxIdlePauseState();
}

void MainWindow::updateAutoDarkState() {}

bool MainWindow::parseKeySequence(const QString &text, Qt::Key &key, Qt::KeyboardModifiers &modifiers)
{
    return KeySequenceText::parse(text, key, modifiers);
}

void MainWindow::registerHotkeys()
{
    m_hotkeys->registerHotkeys();
}

void MainWindow::unregisterHotkeys()
{
    m_hotkeys->unregisterHotkeys();
}

void MainWindow::pushDailyReport()
{
    m_cloudSync->pushDailyReport();
}

void MainWindow::refreshDailyReports()
{
    if (auto *page = m_stack->builtPageAs<ReportsPage>(ReportsPageIndex)) {
        page->refresh(m_cloudSync->cloudReports(), m_cloud->isSignedIn(), m_cloudSync->cloudReportError());
    }
}

void MainWindow::scheduleSettingsPush()
{
    m_cloudSync->scheduleSettingsPush();
}

void MainWindow::pushCloudSettings()
{
    m_cloudSync->pushCloudSettings();
}

void MainWindow::applyCloudSettings(const QVariantMap &payload, qint64 updatedAtMs)
{
    m_cloudSync->applyCloudSettings(payload, updatedAtMs);
}

void MainWindow::applyPendingCommand(const QVariantMap &command)
{
    m_cloudSync->applyPendingCommand(command);
}

void MainWindow::openProfileDialog()
{
    m_account->openProfileDialog();
}

void MainWindow::updateProfileDialog()
{
    m_account->updateProfileDialog();
}

void MainWindow::updateCloudUi()
{
    m_account->updateCloudUi();
}

void MainWindow::refreshProfileAvatar()
{
    m_account->refreshProfileAvatar();
}

void MainWindow::updateDevicesUi()
{
    m_account->updateDevicesUi();
}

void MainWindow::startUpdateCheck(bool manual)
{
    m_updates->startUpdateCheck(manual);
}
