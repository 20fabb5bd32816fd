/*
 * Owns the program's run-time pieces: the settings store, the state loaded from it, the
 * platform-backed controllers, the network clients and four timers, all parented to this object.
 * The constructor only builds and wires them. start() applies every component once in a fixed
 * order, and only then subscribes to AppState::changed and to the pause signals. After that,
 * onChanged routes each changed key set to the components whose key lists intersect it. Pause,
 * foreground and day/night are settled first under m_inChange, so a pause they cause folds into
 * the same pass. Every apply step bumps its counter in m_counts.
 */
#include "app/runtime/AppRuntime.h"

#include "app/runtime/AutoDarkControl.h"
#include "app/runtime/AutoFilterControl.h"
#include "app/runtime/BreakReminders.h"
#include "app/runtime/CloudSync.h"
#include "app/runtime/HotkeyActions.h"
#include "app/runtime/MagicToolbarControl.h"
#include "app/runtime/MiniWindowControl.h"
#include "app/runtime/PauseControl.h"
#include "app/runtime/ReminderHold.h"
#include "app/runtime/ReminderScheduler.h"
#include "cloud/CloudEndpoint.h"
#include "cloud/SupabaseClient.h"
#include "overlays/FilterOverlayController.h"
#include "overlays/FocusOverlayController.h"
#include "platform/PlatformServices.h"
#include "state/SettingsStore.h"
#include "update/UpdateManager.h"
#include "usageimport/UsageImport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QScreen>
#include <QTimer>
#include <utility>

// Off unless asked for (QT_LOGGING_RULES="glarewell.runtime.debug=true"): one line per component that applies.
Q_LOGGING_CATEGORY(lcRuntime, "glarewell.runtime", QtWarningMsg)

namespace {

using K = Pref::Key;

// Returns a timer that is owned by parent and not yet running. start(), applyForeground and
// applyOverlayKeeper decide when each one runs.
QTimer *makeTimer(QObject *parent, int intervalMs)
{
    auto *timer = new QTimer(parent);
    timer->setInterval(intervalMs);
    return timer;
}

} // namespace

// protectionEnabled also appears in the reminder and foreground lists, so toggling it applies the
// foreground check, the filter and the reminder timers in one onChanged pass.
PrefKeys AppRuntime::filterKeys()
{
    return {K::protectionEnabled,          K::filterIntensity,         K::dimmingStrength,
            K::selectedFilterColor,        K::smoothTransitionEnabled, K::wideColorRangeEnabled,
            K::wideBrightnessRangeEnabled, K::gamingModeEnabled,       K::batteryAwareEnabled,
            K::thermalAwareEnabled};
}

PrefKeys AppRuntime::reminderKeys()
{
    return {K::protectionEnabled,    K::breakReminderEnabled,  K::relaxEyesReminderEnabled, K::relaxIntervalMinutes,
            K::pomodoroEnabled,      K::pomodoroWorkMinutes,   K::relaxPauseOnIdleMinutes,  K::exerciseReminderEnabled,
            K::exerciseReminderTime, K::holdDuringCallsEnabled};
}

PrefKeys AppRuntime::foregroundKeys()
{
    return {K::protectionEnabled,  K::autoPauseEnabled,          K::appRulesEnabled, K::fullScreenAutoPauseEnabled,
            K::magicWindowEnabled, K::miniFloatingWindowEnabled, K::appRules};
}

PrefKeys AppRuntime::dayNightKeys()
{
    return {K::autoDayNightEnabled, K::dayStartTime, K::nightStartTime};
}

PrefKeys AppRuntime::focusKeys()
{
    return {K::focusEnabled, K::focusMode, K::focusTransparencyPercent, K::focusColor, K::focusHeightPixels};
}

PrefKeys AppRuntime::miniWindowKeys()
{
    return {K::miniFloatingWindowEnabled,
            K::relaxEyesReminderEnabled,
            K::miniFloatingWindowStyle,
            K::miniFloatingAutoTranslucent,
            K::miniFloatingTransparencyPercent,
            K::pomodoroEnabled,
            K::pomodoroWorkMinutes,
            K::relaxIntervalMinutes};
}

PrefKeys AppRuntime::autoDarkKeys()
{
    return {K::autoDarkEnabled, K::autoDarkDayStartTime, K::autoDarkNightStartTime};
}

PrefKeys AppRuntime::magicToolbarKeys()
{
    return {K::magicWindowEnabled, K::magicToolbarShowOnHover, K::magicToolbarColor};
}

// Built from the combination id of each entry in HotkeyActions::actions(). An action added there
// is followed here with no edit.
PrefKeys AppRuntime::hotkeyKeys()
{
    PrefKeys keys;
    for (const HotkeyActions::Action &action : HotkeyActions::actions()) {
        keys.insert(action.combination.id);
    }
    return keys;
}

// Members are initialised in the header's declaration order, which these initialisers rely on.
// m_store comes before m_state, m_autoPause before the controllers that take it, m_reminders
// before m_miniWindow (which reads its relax timer), and m_network before m_cloud and
// m_updateManager. Reordering the header's fields would hand them unbuilt objects.
AppRuntime::AppRuntime(PlatformServices &platform, Clock *clock, QObject *parent)
    : QObject(parent), m_store(QSettings::defaultFormat(), QSettings::UserScope, SettingsStore::organisation(),
                               SettingsStore::application()),
      m_state(m_store, clock, UsageImporter::backfill({QString(), platform.eventLog.get()})), m_platform(platform),
      m_usageSampler(m_state, *platform.idleTime, *platform.activity),
      m_filterOverlays(new FilterOverlayController(m_state, *platform.stacking, m_autoPause, this)),
      m_focusOverlay(new FocusOverlayController(m_state, *platform.stacking, *platform.foregroundWindow, this)),
      m_autoFilter(new AutoFilterControl(m_state, m_autoPause, *platform.foregroundWindow, m_state.clock(), this)),
      m_pauseControl(new PauseControl(m_state, m_autoPause, m_state.clock(), this)),
      m_hotkeys(new HotkeyActions(m_state, *platform.hotkeys, this)),
      m_reminders(new ReminderScheduler(m_state, platform, m_autoPause, this)),
      m_miniWindow(new MiniWindowControl(m_state, *m_reminders->relaxTimer(), this)),
      m_autoDark(new AutoDarkControl(m_state, *platform.desktopTheme, m_state.clock(), this)),
      m_magicToolbar(new MagicToolbarControl(m_state, *platform.foregroundWindow, this)),
      m_network(new QNetworkAccessManager(this)),
      m_cloud(new SupabaseClient(m_network, CloudEndpoint::configurationUrl(), platform.identity->platformName(),
                                 platform.identity->deviceLabel(), this, &m_state.clock(), &m_store,
                                 platform.secrets.get())),
      m_cloudSync(new CloudSync(m_state, *m_cloud, this)),
      m_updateManager(new UpdateManager(m_network, UpdateManager::configuredBaseUrl(), this)),
      m_foregroundTimer(makeTimer(this, kForegroundIntervalMs)),
      m_overlayKeeperTimer(makeTimer(this, kOverlayKeeperIntervalMs)),
      m_usageTimer(makeTimer(this, UsageSampler::kSampleIntervalMs)),
      m_dayNightTimer(makeTimer(this, kDayNightIntervalMs))
{
    // Optional platform pieces are handed over after construction; they are passed as raw pointers
    // taken from the platform's holders.
    m_filterOverlays->setSolidFill(platform.solidFill.get());
    m_filterOverlays->setGammaRamps(platform.gammaRamps.get());
    m_updateManager->setPublicKey(UpdateManager::configuredPublicKey());
    m_updateManager->setStore(&m_store);

    connect(m_foregroundTimer, &QTimer::timeout, this, &AppRuntime::updateForegroundPauseState);
    // A new window in front is checked at once; the timer's period stays the longest wait.
    connect(platform.foregroundWindow.get(), &ForegroundWindowSource::changed, this,
            &AppRuntime::updateForegroundPauseState);
    // While running, the keeper re-asserts the overlays every kOverlayKeeperIntervalMs (1000 ms);
    // applyOverlayKeeper decides whether it runs.
    connect(m_overlayKeeperTimer, &QTimer::timeout, m_filterOverlays, &FilterOverlayController::ensureVisible);
    connect(m_usageTimer, &QTimer::timeout, this, &AppRuntime::trackUsage);
    connect(m_dayNightTimer, &QTimer::timeout, this, &AppRuntime::applyDayNight);
    connect(m_magicToolbar, &MagicToolbarControl::actionRequested, this, &AppRuntime::perform);
    // A relax reminder asked for through the cloud goes straight to the reminder handlers, without
    // passing through perform().
    connect(m_cloudSync, &CloudSync::relaxReminderRequested, m_reminders->handlers(),
            &BreakReminders::showRelaxReminder);

    // The cast yields null under a plain QCoreApplication, and then no screen signals are
    // connected.
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // Overlays are matched to the new set of screens before applyFilter updates them, so an
        // added screen is covered in the same step.
        const auto screensChanged = [this] {
            m_filterOverlays->syncOverlays();
            applyFilter();
        };
        connect(gui, &QGuiApplication::screenAdded, this, screensChanged);
        connect(gui, &QGuiApplication::screenRemoved, this, screensChanged);
    }
}

AppRuntime::~AppRuntime() = default;

void AppRuntime::start()
{
    // A second call does nothing, so components are never applied twice at start and signals are
    // never connected twice.
    if (m_started) {
        return;
    }
    m_started = true;
    // A reminder due right now opens from the event loop, never inside the start: a modal window here would
    // hold up the start (and the single-instance endpoint) until it is closed.
    m_reminders->deferChecksToEventLoop();
    // Order matters: overlays exist before the filter updates them, and the user pause and the
    // foreground check settle the pause before the filter and the reminder timers read it. The
    // change and pause signals are connected only after these calls, so none of them re-enters
    // onChanged or onPauseChanged.
    m_filterOverlays->syncOverlays();
    m_pauseControl->apply();
    applyForeground(false);
    applyFilter();
    applyReminders();
    applyHotkeys();
    applyDayNight();
    applyAutostart();
    applyFocus();
    applyMiniWindow();
    applyAutoDark();
    applyMagicToolbar();
    connect(&m_state, &AppState::changed, this, &AppRuntime::onChanged);
    connect(&m_autoPause, &AutoPause::pausedChanged, this, &AppRuntime::onPauseChanged);
    // The user's pause may end while the automatic one holds on: nothing to apply, but the status line changes.
    connect(&m_autoPause, &AutoPause::userPausedChanged, this, [this] {
        // Inside onChanged the outermost pass emits statusChanged once at its end, so this stays
        // silent there.
        if (!m_inChange) {
            emit statusChanged();
        }
    });
    // The foreground and overlay keeper timers are not started here: applyForeground and
    // applyOverlayKeeper start them only when they have work.
    m_usageTimer->start();
    m_dayNightTimer->start();
    // A session kept from the last run picks up the account work where it left off.
    m_cloudSync->startWithStoredSession();
    emit statusChanged();
}

void AppRuntime::shutdown()
{
    // Only the shortcuts are released; the timers and overlays end with their parent objects.
    m_hotkeys->unregisterHotkeys();
}

void AppRuntime::perform(const AppAction &action)
{
    // Setting changes go through the state, so they reach the components through onChanged like
    // any other edit.
    if (action.changesSettings()) {
        action.applyTo(m_state);
        return;
    }
    // A break may hold a modal window for minutes: it opens from the event loop, not inside the caller.
    QMetaObject::invokeMethod(m_reminders->handlers(), &BreakReminders::showRelaxReminder, Qt::QueuedConnection);
}

QString AppRuntime::statusLine() const
{
    // Precedence: the user pause first, then protection off, the automatic pause, a held break,
    // and finally the countdown.
    if (m_autoPause.isUserPaused()) {
        return tr("Paused until %1").arg(m_pauseControl->pausedUntil().toLocalTime().toString(QStringLiteral("HH:mm")));
    }
    if (!m_state.protectionEnabled()) {
        return tr("Protection is off");
    }
    if (m_autoPause.isAutoPaused()) {
        return tr("Auto-paused");
    }
    // A negative result means no break is scheduled, which gives the empty line. Rounding up with
    // a minimum of 1 turns 61000 ms into (61000 + 59999) / 60000 = 2 min, and 0 ms into 1 min.
    const qint64 remainingMs = m_reminders->nextBreakInMs();
    // The hold is reported only when a break is actually pending.
    if (remainingMs >= 0 && m_reminders->hold()->holding()) {
        return tr("Breaks wait until the call or do-not-disturb ends");
    }
    if (remainingMs < 0) {
        return QString();
    }
    // Whole minutes, rounded up: "in 1 min" until the break comes.
    return tr("Next break in %1 min").arg(qMax<qint64>(1, (remainingMs + 59999) / 60000));
}

void AppRuntime::onChanged(const PrefKeys &keys)
{
    // The foreground check decides the pause before the filter and the timers read it; a pause it starts or ends
    // inside this change joins the change, so each component applies once.
    // (The day/night switch below is a change of its own, handled inside this one.)
    const bool outerInChange = std::exchange(m_inChange, true);
    // Both flags are saved and restored, so a nested onChanged (the day/night switch) tracks its
    // own pause change and leaves the outer pass's state intact.
    const bool outerPauseChanged = std::exchange(m_pauseChangedInChange, false);
    if (keys.contains(K::pausedUntil)) {
        m_pauseControl->apply();
    }
    if (keys.intersects(foregroundKeys())) {
        applyForeground(keys.contains(K::appRules));
    }
    if (keys.intersects(dayNightKeys())) {
        applyDayNight();
    }
    // Read before the flags are restored. From here on, a pause change caused by the later applies
    // goes straight through onPauseChanged, unless an outer pass is still open.
    const bool pauseChanged = m_pauseChangedInChange;
    m_inChange = outerInChange;
    m_pauseChangedInChange = outerPauseChanged;
    // A pause change caught above applies the filter and the reminders once, even if no key of
    // theirs changed.
    if (keys.intersects(filterKeys()) || pauseChanged) {
        applyFilter();
    }
    if (keys.intersects(reminderKeys()) || pauseChanged) {
        applyReminders();
    }
    if (keys.intersects(hotkeyKeys())) {
        applyHotkeys();
    }
    if (keys.contains(K::startWithWindows)) {
        applyAutostart();
    }
    if (keys.intersects(focusKeys())) {
        applyFocus();
    }
    // After the reminder timers, whose countdown it shows.
    if (keys.intersects(miniWindowKeys())) {
        applyMiniWindow();
    }
    if (keys.intersects(autoDarkKeys())) {
        applyAutoDark();
    }
    if (keys.intersects(magicToolbarKeys())) {
        applyMagicToolbar();
    }
    // Only the outermost pass emits, so a nested day/night change produces a single statusChanged.
    if (!outerInChange) {
        emit statusChanged();
    }
}

void AppRuntime::onPauseChanged()
{
    // Deferred to the running onChanged, which applies the filter and the reminders once after the
    // foreground and day/night steps.
    if (m_inChange) {
        m_pauseChangedInChange = true;
        return;
    }
    applyFilter();
    applyReminders();
    emit statusChanged();
}

// The keeper follows every filter update, because both depend on protection and the pause.
void AppRuntime::applyFilter()
{
    ++m_counts.filter;
    qCDebug(lcRuntime) << "apply filter" << m_counts.filter;
    m_filterOverlays->updateOverlays();
    applyOverlayKeeper();
}

// The isActive check avoids restarting a running timer, which would push its next timeout back by
// a full second on every apply.
void AppRuntime::applyOverlayKeeper()
{
    // Where the platform reports what comes over the overlays, the controller follows that instead of a timer.
    if (!m_state.protectionEnabled() || m_autoPause.isPaused() || m_platform.stacking->reportsStackingChanges()) {
        m_overlayKeeperTimer->stop();
    } else if (!m_overlayKeeperTimer->isActive()) {
        m_overlayKeeperTimer->start();
    }
}

void AppRuntime::applyReminders()
{
    ++m_counts.reminders;
    qCDebug(lcRuntime) << "apply reminders" << m_counts.reminders;
    m_reminders->applyTimers();
}

// When the rules were edited, the controller forgets the rule it last applied, so the immediate
// check below applies the edited rule instead of treating it as already in force.
void AppRuntime::applyForeground(bool rulesEdited)
{
    if (!AutoFilterControl::foregroundChecksNeeded(m_state)) {
        m_foregroundTimer->stop();
        // A pause the checks set ends with them; its change reaches the filter and the timers.
        m_autoFilter->releasePause();
        return;
    }
    if (rulesEdited) {
        m_autoFilter->forgetAppliedRule();
    }
    if (!m_foregroundTimer->isActive()) {
        m_foregroundTimer->start();
    }
    // Checks at once instead of waiting up to kForegroundIntervalMs (2000 ms) for the first tick.
    updateForegroundPauseState();
}

void AppRuntime::updateForegroundPauseState()
{
    // Guarded here because the foreground window's changed signal is connected permanently, even
    // while the timer is stopped.
    if (!AutoFilterControl::foregroundChecksNeeded(m_state)) {
        return;
    }
    ++m_counts.foreground;
    qCDebug(lcRuntime) << "foreground check" << m_counts.foreground;
    m_autoFilter->updateForegroundPauseState();
}

// Reached from the 60-second timer and from onChanged. Only the direct onChanged call happens
// inside a change pass; the timer's calls run outside one.
void AppRuntime::applyDayNight()
{
    ++m_counts.dayNight;
    m_autoFilter->updateDayNightState();
}

void AppRuntime::applyHotkeys()
{
    ++m_counts.hotkeys;
    qCDebug(lcRuntime) << "apply shortcuts" << m_counts.hotkeys;
    m_hotkeys->registerHotkeys();
}

// Passes the current executable's path and the --background argument, and turns the entry on or
// off by startWithWindows.
void AppRuntime::applyAutostart()
{
    ++m_counts.autostart;
    m_platform.autostart->setEnabled(m_state.startWithWindows(), QCoreApplication::applicationFilePath(),
                                     {QStringLiteral("--background")});
}

void AppRuntime::applyFocus()
{
    ++m_counts.focus;
    qCDebug(lcRuntime) << "apply focus" << m_counts.focus;
    m_focusOverlay->apply();
}

void AppRuntime::applyMiniWindow()
{
    ++m_counts.miniWindow;
    m_miniWindow->apply();
}

void AppRuntime::applyAutoDark()
{
    ++m_counts.autoDark;
    m_autoDark->update();
}

void AppRuntime::applyMagicToolbar()
{
    ++m_counts.magicToolbar;
    m_magicToolbar->apply();
}

// Runs every UsageSampler::kSampleIntervalMs. Auto-dark is updated here as well as on its own
// keys, so a scheduled switch is also picked up without any settings change.
void AppRuntime::trackUsage()
{
    m_usageSampler.sample();
    m_reminders->handlers()->updateRelaxIdlePauseState();
    m_autoDark->update();
}
