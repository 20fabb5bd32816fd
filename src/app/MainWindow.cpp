/*
 * The main window builds a sidebar, a top bar with search and profile button, and a lazy page
 * stack, then wires them to the runtime that holds the state, reminders, cloud work and platform
 * services. The six pages are made by factories only when first shown; each factory connects its
 * page and fills it, and later changes reach built pages through schedulePageRefresh, which folds
 * all changes of one event-loop turn into a single queued refreshPages. Closing hides the window
 * unless a quit is under way: with a tray a one-time balloon follows, without one a one-time
 * notice. The runtime is either borrowed or created and started here, and the destructor deletes
 * everything that refers to it first.
 */
#include "app/MainWindow.h"

#include "app/AccountViews.h"
#include "app/AssetLocator.h"
#include "app/Sidebar.h"
#include "app/TopSearch.h"
#include "app/TrayIcon.h"
#include "app/pages/DashboardPage.h"
#include "app/pages/DevicesPage.h"
#include "app/pages/ExercisesPage.h"
#include "app/pages/ProtectPage.h"
#include "app/pages/ReportsPage.h"
#include "app/pages/SettingsPage.h"
#include "app/pages/protect/FilterTab.h"
#include "app/pages/protect/ScheduleTab.h"
#include "app/pages/protect/WindowsShortcutsTab.h"
#include "app/runtime/AppRuntime.h"
#include "app/runtime/BreakReminders.h"
#include "app/runtime/CloudSync.h"
#include "app/runtime/HotkeyActions.h"
#include "app/runtime/PauseControl.h"
#include "app/runtime/ReminderHold.h"
#include "app/runtime/ReminderScheduler.h"
#include "app/runtime/UpdateFlow.h"
#include "cloud/SupabaseClient.h"
#include "overlays/FilterOverlayController.h"
#include "platform/PlatformServices.h"
#include "ui/exercises/ExerciseDialog.h"
#include "ui/widgets/HotkeyEdit.h"
#include "ui/widgets/LazyPageStack.h"
#include "update/UpdateManager.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

// Off unless asked for (QT_LOGGING_RULES="glarewell.window.debug=true"): one line per page refresh.
Q_LOGGING_CATEGORY(lcWindow, "glarewell.window", QtWarningMsg)

namespace {

// How long the one-time "still running" balloon stays up, in milliseconds (4 s).
constexpr int kTrayHintMs = 4000;

// These values are the stack indexes given by the order of addPage calls in createPages and the
// sidebar button ids from createSidebar; the Devices page has no button, so switchPage finds none
// for it.
enum PageIndex {
    HomePage = 0,
    ProtectPageIndex,
    ExercisesPageIndex,
    ReportsPageIndex,
    SettingsPageIndex,
    DevicesPageIndex
};

} // namespace

// Borrowed runtime: owned is false, so m_ownedRuntime stays null and the caller must keep the
// runtime alive longer than the window.
MainWindow::MainWindow(AppRuntime &runtime, QWidget *parent) : MainWindow(&runtime, false, parent) {}

MainWindow::MainWindow(PlatformServices &platform, Clock *clock, QWidget *parent)
    : MainWindow(new AppRuntime(platform, clock), true, parent)
{
    // The runtime is started only after the delegated constructor has built and connected the
    // whole window.
    m_runtime.start();
}

MainWindow::MainWindow(AppRuntime *runtime, bool owned, QWidget *parent)
    : QMainWindow(parent), m_ownedRuntime(owned ? runtime : nullptr), m_runtime(*runtime)
{
    setWindowTitle(QStringLiteral("Glarewell"));
    // On screens smaller than the design size (a 1366x768 laptop) the window must still fit, or its lower
    // part could never be reached. The frame is not known before the window manager maps the window, so
    // leave room for a usual title bar and borders.
    const QSize frameAllowance(16, 48);
    // Example on a 1366x768 screen with 1366x728 available: 1366-16 by 728-48 gives 1350x680, so
    // the minimum becomes 1280x680 and the size 1350x680. Without a primary screen the fallback
    // equals the design size and bounds nothing.
    const QSize available = QGuiApplication::primaryScreen()
                                ? QGuiApplication::primaryScreen()->availableSize() - frameAllowance
                                : QSize(1540, 940);
    setMinimumSize(QSize(1280, 820).boundedTo(available));
    resize(QSize(1540, 940).boundedTo(available));

    // When the file is missing the window keeps its default icon; createTrayIcon reads the
    // application icon set here.
    const QString iconPath = AssetLocator::findAssetPath(QStringLiteral("assets/app.ico"));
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
    // Created before createTopBar, whose search widget is given the stack.
    m_stack = new LazyPageStack; // the top bar's search reads its pages
    contentLayout->addWidget(createTopBar());
    contentLayout->addWidget(m_stack, 1);
    rootLayout->addWidget(content, 1);
    setCentralWidget(root);

    // The account views follow the client before the cloud work does: on sign-in they show the account first.
    m_avatarNetwork = new QNetworkAccessManager(this);
    // The signed-out picture is taken from the profile button, so createTopBar must already have
    // set m_profileButton.
    m_account = new AccountViews(*m_runtime.cloudClient(), m_avatarNetwork, m_profileButton->icon().pixmap(36), this);
    m_account->setProfileButton(m_profileButton);
    m_account->setCloudSync(m_runtime.cloudSync());
    // refreshReports touches the Reports page only when it has been built.
    connect(m_runtime.cloudSync(), &CloudSync::reportsChanged, this, &MainWindow::refreshReports);

    // Shortcut fields read shifted keys through the system's keyboard layout.
    GlobalHotkeys *hotkeys = m_runtime.platform().hotkeys.get();
    // The lambda keeps a raw pointer into the runtime's platform services; the destructor clears
    // the lookup before the runtime can go.
    HotkeyEdit::setUnshiftedKeyLookup([hotkeys](quint32 scanCode) { return hotkeys->unshiftedKey(scanCode); });

    // Updates: the flow exists before the Settings page that shows its state.
    m_updates = new UpdateFlow(*m_runtime.updateManager(), *m_runtime.platform().installer, this);
    connect(m_updates, &UpdateFlow::quitRequested, this, &MainWindow::quitFromTray);
    createPages();

    // Only a built Protect page is told; a page built later reads the current path in
    // createProtectPage.
    connect(m_runtime.filterOverlays(), &FilterOverlayController::pathChanged, this,
            [this](FilterOverlayController::Path path) {
                if (auto *page = m_stack->builtPageAs<ProtectPage>(ProtectPageIndex)) {
                    page->filterTab()->setFilterPath(path);
                }
            });
    // The pages follow every change, once per event-loop turn; the tray follows its two keys at once.
    connect(&state(), &AppState::changed, this, &MainWindow::onStateChanged);
    // Pause changes come from AutoPause rather than AppState, so they ask for the same coalesced
    // page refresh directly.
    connect(&m_runtime.autoPause(), &AutoPause::pausedChanged, this, &MainWindow::schedulePageRefresh);
    connect(&m_runtime.autoPause(), &AutoPause::userPausedChanged, this, &MainWindow::schedulePageRefresh);
    createTrayIcon();
    m_runtime.reminders()->handlers()->setDialogParent(this);
    // Reminder dialogs open over this window; without a tray the reminders get a null icon.
    m_runtime.reminders()->handlers()->setTrayIcon(m_tray ? m_tray->icon() : nullptr);

    // Bring the tray, account views and devices view in line with the state found at start, before
    // anything changes it.
    updateTray();
    showDesktopNoticeOnce();
    m_account->updateCloudUi();
    m_account->updateDevicesUi();

    // Updates: a silent check shortly after start-up, the user's checks from the Settings page.
    m_updates->scheduleFirstCheck();
}

MainWindow::~MainWindow()
{
    // The window's parts refer to the runtime, which an owned runtime outlives only if they go first.
    HotkeyEdit::setUnshiftedKeyLookup(nullptr);
    // An owned runtime lives in a member, and members are destroyed before QMainWindow's
    // destructor deletes the remaining children; so the widgets, tray, account views and update
    // flow, which all refer to the runtime, are deleted here first.
    delete takeCentralWidget();
    delete m_tray;
    delete m_account;
    delete m_updates;
}

AppState &MainWindow::state()
{
    return m_runtime.state();
}

QWidget *MainWindow::createSidebar()
{
    m_sidebar = new Sidebar;
    m_navigation = m_sidebar->navigation();
    // The button ids 0 to 4 follow this list and must match PageIndex; the Devices page is reached
    // only through Settings.
    const QStringList names = {tr("Home"), tr("Protect"), tr("Exercises"), tr("Reports"), tr("Settings")};
    for (int i = 0; i < names.size(); ++i) {
        m_sidebar->addNavButton(names.at(i), i);
    }
    m_navigation->button(HomePage)->setChecked(true);
    // switchPage guards against a null stack because this connection exists before the constructor
    // creates m_stack.
    connect(m_navigation, &QButtonGroup::idClicked, this, &MainWindow::switchPage);
    return m_sidebar;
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
    // This order sets each page's index and must match PageIndex.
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
    auto *page = new DashboardPage(state());
    connect(page, &DashboardPage::toggleProtectionRequested, this, &MainWindow::toggleProtection);
    connect(page, &DashboardPage::pageRequested, this, &MainWindow::switchPage);
    connect(page, &DashboardPage::visionTestRequested, this, &MainWindow::openVisionDialog);
    // A new page starts from the current pause state, the same values refreshPages passes later.
    page->refreshFromState(m_runtime.autoPause().isAutoPaused(), m_runtime.pauseControl()->pausedUntil());
    return page;
}

ProtectPage *MainWindow::createProtectPage()
{
    auto *page = new ProtectPage(state(), m_runtime.platform().identity->wording());
    BreakReminders *reminders = m_runtime.reminders()->handlers();
    connect(page, &ProtectPage::testBreakReminderRequested, reminders, &BreakReminders::showBreakReminder);
    connect(page, &ProtectPage::toggleProtectionRequested, this, &MainWindow::toggleProtection);
    connect(page, &ProtectPage::previewRelaxReminderRequested, reminders, &BreakReminders::previewRelaxReminder);
    connect(page, &ProtectPage::visionTestRequested, this, &MainWindow::openVisionDialog);
    // Global shortcut actions are suspended for as long as the page reports a shortcut capture.
    connect(page, &ProtectPage::hotkeyCaptureChanged, m_runtime.hotkeyActions(), &HotkeyActions::setSuspended);
    page->filterTab()->setFilterPath(m_runtime.filterOverlays()->path());
    PlatformServices &platform = m_runtime.platform();
    page->scheduleTab()->setThemeSwitchAvailable(platform.desktopTheme->canSwitchTheme());
    page->scheduleTab()->setTaskbarTransparencyAvailable(platform.taskbar->supportsTransparency());
    WindowsShortcutsTab *shortcuts = page->windowsShortcutsTab();
    HotkeyActions *hotkeys = m_runtime.hotkeyActions();
    shortcuts->setExampleProgram(platform.identity->exampleProgram());
    shortcuts->setRefusedShortcuts(hotkeys->refusedLabels());
    // The lambda's context is the tab, so the connection ends when the tab is deleted; the list is
    // set once above and then on every change.
    connect(hotkeys, &HotkeyActions::registrationsChanged, shortcuts,
            [shortcuts, hotkeys] { shortcuts->setRefusedShortcuts(hotkeys->refusedLabels()); });
    connect(shortcuts, &WindowsShortcutsTab::retryShortcutsRequested, hotkeys, &HotkeyActions::retryRefused);
    page->refreshFromState();
    return page;
}

ExercisesPage *MainWindow::createExercisesPage()
{
    auto *page = new ExercisesPage(state());
    connect(page, &ExercisesPage::testReminderRequested, m_runtime.reminders()->handlers(),
            &BreakReminders::showExerciseReminder);
    connect(page, &ExercisesPage::exerciseRequested, this, &MainWindow::openExerciseDialog);
    page->refreshFromState();
    return page;
}

SettingsPage *MainWindow::createSettingsPage()
{
    auto *page = new SettingsPage(state(), m_runtime.platform().identity->wording(), desktopSupport());
    // The runtime follows the setting with the autostart entry.
    connect(page, &SettingsPage::startWithWindowsToggled, &state(), &AppState::setStartWithWindows);
    // switchPage finds no sidebar button for this index and leaves the current check mark as it
    // is.
    connect(page, &SettingsPage::openDevicesRequested, this, [this] { switchPage(DevicesPageIndex); });
    connect(page, &SettingsPage::manageProfileRequested, m_account, &AccountViews::openProfileDialog);
    connect(page, &SettingsPage::checkForUpdatesRequested, this, [this] { startUpdateCheck(true); });
    // The reset also emptied the stored session; the account follows.
    connect(page, &SettingsPage::settingsReset, m_account, &AccountViews::endSessionAfterReset);
    // Both the update flow and the account views write into this page's controls from now on.
    m_updates->setControls(page->updateStatusLabel(), page->checkUpdatesButton(), page->updateProgress());
    m_account->setCloudStatusLabel(page->cloudStatusLabel());
    page->refreshFromState();
    return page;
}

DevicesPage *MainWindow::createDevicesPage()
{
    auto *page = new DevicesPage;
    // AccountViews fills the page as soon as it is attached, so the factory needs no refresh of
    // its own.
    m_account->setDevicesPage(page);
    return page;
}

ReportsPage *MainWindow::createReportsPage()
{
    auto *page = new ReportsPage(state());
    CloudSync *sync = m_runtime.cloudSync();
    connect(page, &ReportsPage::refreshRequested, sync, &CloudSync::refreshReports);
    // First fill uses the same three values as refreshReports.
    page->refresh(sync->cloudReports(), m_runtime.cloudClient()->isSignedIn(), sync->cloudReportError());
    m_account->setReportsRefreshButton(page->refreshButton());
    return page;
}

QWidget *MainWindow::createTopBar()
{
    auto *bar = new QWidget;
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    // The search reads the stack's pages to answer queries and asks for a page switch through
    // switchPage.
    m_search = new TopSearch(m_stack);
    connect(m_search, &TopSearch::pageRequested, this, &MainWindow::switchPage);
    layout->addWidget(m_search);
    layout->addStretch(1);

    // Also stored in m_profileButton, which the constructor hands to AccountViews.
    auto *profile = m_profileButton = new QPushButton;
    profile->setObjectName(QStringLiteral("ProfileButton"));
    profile->setFixedSize(46, 46);
    profile->setIconSize(QSize(34, 34));
    profile->setCursor(Qt::PointingHandCursor);
    // The logo is rendered at 36 pixels for an icon area of 34; without a logo or icon file a
    // transparent square is used.
    profile->setIcon(QIcon(AssetLocator::renderLogoPixmap(
        AssetLocator::logoPath(), AssetLocator::findAssetPath(QStringLiteral("assets/app.ico")), 36)));
    profile->setStyleSheet(QStringLiteral(
        "QPushButton#ProfileButton { background: rgba(255,255,255,0.12); border: 1px solid rgba(255,255,255,0.24); "
        "border-radius: 23px; padding: 4px; }QPushButton#ProfileButton:hover { background: rgba(132,72,198,0.65); "
        "border-color: rgba(201,145,255,0.85); }"));
    profile->setToolTip(tr("Profile · sign in or create an account"));
    layout->addWidget(profile);
    return bar;
}

void MainWindow::switchPage(int index)
{
    if (!m_stack) {
        return;
    }
    // The check is set only when not already set, so a click on the button itself changes nothing.
    m_stack->showPage(index);
    if (QAbstractButton *button = m_navigation ? m_navigation->button(index) : nullptr) {
        if (!button->isChecked()) {
            button->setChecked(true);
        }
    }
}

void MainWindow::createTrayIcon()
{
    // Closing the window never ends the program, with or without a tray: the reminders and the screen time go on,
    // and starting the program again shows the window.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // At session logout the window is marked as quitting, so closeEvent accepts the close instead
    // of hiding.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { m_quitting = true; });
    // Without a tray m_tray stays null: closeEvent then shows the no-tray notice, and
    // desktopSupport reports the tray as unavailable.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return;
    }

    // Falls back to the icon file when the constructor set no application icon.
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull()) {
        const QString iconPath = AssetLocator::findAssetPath(QStringLiteral("assets/app.ico"));
        if (!iconPath.isEmpty()) {
            icon = QIcon(iconPath);
        }
    }
    m_tray = new TrayIcon(icon, this);
    connect(m_tray, &TrayIcon::openRequested, this, &MainWindow::showWindowFromTray);
    connect(m_tray, &TrayIcon::toggleProtectionRequested, this, &MainWindow::toggleProtection);
    connect(m_tray, &TrayIcon::startWithWindowsToggled, &state(), &AppState::setStartWithWindows);
    connect(m_tray, &TrayIcon::quitRequested, this, &MainWindow::quitFromTray);
    connect(m_tray, &TrayIcon::actionRequested, &m_runtime, &AppRuntime::perform);
    m_tray->setStartEntryText(m_runtime.platform().identity->wording().trayStartEntry);
    // The countdown in the tooltip follows the clock, at the pace of the usage samples.
    connect(m_runtime.usageTimer(), &QTimer::timeout, this, &MainWindow::updateTray);
    // The runtime says when it has applied a change (this window hears the change itself before the runtime).
    connect(&m_runtime, &AppRuntime::statusChanged, this, &MainWindow::updateTray);
    connect(m_runtime.reminders()->hold(), &ReminderHold::holdingChanged, this, &MainWindow::updateTray);
}

void MainWindow::showWindowFromTray()
{
    // showNormal brings the window back from hidden or minimised before it is raised and focused.
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::toggleProtection()
{
    m_runtime.perform(AppAction{AppAction::Kind::ToggleProtection});
}

void MainWindow::quitFromTray()
{
    // Set first so that the close() below is accepted by closeEvent rather than turned into a
    // hide.
    m_quitting = true;
    m_runtime.shutdown();
    close();
    // Not quit(): on a windowing system it first asks every window to close, and a break that holds the computer
    // refuses (as it must refuse the user), so the request was lost. exit() ends every running event loop,
    // the break's modal one too.
    QCoreApplication::exit(0);
}

void MainWindow::openExerciseDialog(const ExerciseInfo &exercise)
{
    // Modal on the stack: the dialog runs its own event loop and is destroyed when exec returns.
    ExerciseDialog dialog(exercise, &state(), this);
    dialog.exec();
}

void MainWindow::openVisionDialog(VisionTest test)
{
    // The factory may return no dialog for a test; then nothing opens.
    if (std::unique_ptr<QDialog> dialog = createVisionTestDialog(test, this)) {
        dialog->exec();
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The shortcuts stay taken while the window hides: they belong to the runtime, which keeps running.
    if (!m_quitting && m_tray && m_tray->isVisible()) {
        hide();
        event->ignore();
        // The flag is a member, not a setting, so the balloon shows once per run.
        if (!m_trayHintShown) {
            m_trayHintShown = true;
            m_tray->showMessage(
                QStringLiteral("Glarewell"),
                tr("Still running in the background. Protection stays active until you quit from the tray."),
                kTrayHintMs);
        }
        return;
    }
    if (!m_quitting) {
        hide();
        event->ignore();
        showNoTrayNotice();
        return;
    }
    event->accept();
}

void MainWindow::showNoTrayNotice()
{
    if (m_noTrayNoticeShown) {
        return;
    }
    // Once per run; the box is non-blocking through open() and deletes itself when closed.
    m_noTrayNoticeShown = true;
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Glarewell"),
                                tr("Glarewell is still running, but this desktop shows no tray icon to reach it from."),
                                QMessageBox::Ok, this);
    box->setInformativeText(tr("Reminders and screen time go on. Start Glarewell again from the application menu "
                               "to open this window, or quit it now."));
    QPushButton *quit = box->addButton(tr("Quit Glarewell"), QMessageBox::DestructiveRole);
    // Escape and the title bar's close button mean "OK", not "Quit".
    box->setEscapeButton(QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(quit, &QPushButton::clicked, this, &MainWindow::quitFromTray);
    box->open();
}

DesktopSupport MainWindow::desktopSupport() const
{
    DesktopSupport support = m_runtime.platform().desktop;
    // With no services listed there is nothing to adjust. Otherwise the tray entry is set from
    // this window: Working when a tray icon exists, else Unavailable with a note that gains an
    // extension hint for session keys starting with "gnome".
    if (support.services.isEmpty()) {
        return support;
    }
    if (m_tray) {
        support.set(DesktopSupport::Feature::Tray, DesktopSupport::Level::Working, QStringLiteral("QSystemTrayIcon"));
        return support;
    }
    QString note = tr("Glarewell keeps running when its window closes; start it again from the application menu to "
                      "open the window.");
    if (support.key.startsWith(QLatin1String("gnome"))) {
        note += QLatin1Char(' ') + tr("GNOME shows tray icons only with an extension, such as \u201cAppIndicator and "
                                      "KStatusNotifierItem Support\u201d.");
    }
    support.set(DesktopSupport::Feature::Tray, DesktopSupport::Level::Unavailable, {}, note);
    return support;
}

void MainWindow::showDesktopNoticeOnce()
{
    const DesktopSupport support = desktopSupport();
    if (!support.lacksSomethingImportant()) {
        return;
    }
    // Remembered per kind of session, so that a user who moves between desktops hears of each once.
    QSettings &store = state().settings();
    // A list of session keys: after a notice for one key, a later session with another key that
    // also lacks something shows its own notice once.
    const QString key = QStringLiteral("desktopNoticesShown");
    QStringList shown = store.value(key).toStringList();
    if (shown.contains(support.key)) {
        return;
    }
    shown.append(support.key);
    store.setValue(key, shown);
    QStringList missing;
    for (const DesktopSupport::Service &service : support.services) {
        if (service.level == DesktopSupport::Level::Unavailable) {
            // Only services marked Unavailable are listed, one line each, as feature name and
            // note.
            missing.append(QStringLiteral("%1: %2").arg(DesktopSupport::featureName(service.feature), service.note));
        }
    }
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Glarewell"),
                                tr("Some of Glarewell does not work on this desktop (%1).").arg(support.desktop),
                                QMessageBox::Ok, this);
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(missing.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
                            tr("Settings \u2192 This desktop shows what works here."));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void MainWindow::onStateChanged(const PrefKeys &keys)
{
    // The menu's two check marks follow at once; the tooltip follows the runtime's statusChanged().
    if (keys.contains(Pref::Key::protectionEnabled) || keys.contains(Pref::Key::startWithWindows)) {
        updateTray();
    }
    schedulePageRefresh();
}

void MainWindow::updateTray()
{
    // Without a tray this does nothing.
    if (m_tray) {
        m_tray->setProtectionEnabled(state().protectionEnabled());
        m_tray->setStartWithWindows(state().startWithWindows());
        m_tray->setPaused(m_runtime.autoPause().isUserPaused());
        m_tray->setStatusLine(m_runtime.statusLine());
    }
}

void MainWindow::schedulePageRefresh()
{
    // Coalescing: three state changes in one event-loop turn queue a single refreshPages. The flag
    // is cleared at the start of refreshPages, so a change made during the refresh queues another.
    if (m_refreshPending) {
        return;
    }
    m_refreshPending = true;
    QMetaObject::invokeMethod(this, &MainWindow::refreshPages, Qt::QueuedConnection);
}

void MainWindow::refreshPages()
{
    m_refreshPending = false;
    ++m_pageRefreshCount;
    qCDebug(lcWindow) << "page refresh" << m_pageRefreshCount;
    // Pages not built yet are brought up to date when they are.
    if (auto *page = m_stack->builtPageAs<DashboardPage>(HomePage)) {
        page->refreshFromState(m_runtime.autoPause().isAutoPaused(), m_runtime.pauseControl()->pausedUntil());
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
    // Reports are refreshed last, through the same method the cloud work's reportsChanged signal
    // calls.
    refreshReports();
}

void MainWindow::refreshReports()
{
    if (auto *page = m_stack->builtPageAs<ReportsPage>(ReportsPageIndex)) {
        CloudSync *sync = m_runtime.cloudSync();
        page->refresh(sync->cloudReports(), m_runtime.cloudClient()->isSignedIn(), sync->cloudReportError());
    }
}

void MainWindow::startUpdateCheck(bool manual)
{
    m_updates->startUpdateCheck(manual);
}
