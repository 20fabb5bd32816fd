#include "app/runtime/AutoFilterControl.h"

#include "state/AppState.h"
#include "state/AutoPause.h"
#include "state/Clock.h"

#include <QVariantMap>

namespace {

const QString kPauseMode = QStringLiteral("pause");
const QString kExeSuffix = QStringLiteral(".exe");

} // namespace

AutoFilterControl::AutoFilterControl(AppState &state, AutoPause &pause, ForegroundWindowSource &foreground,
                                     Clock &clock, QObject *parent)
    : QObject(parent), m_state(state), m_pause(pause), m_foreground(foreground), m_clock(clock)
{}

bool AutoFilterControl::isNightAt(const QTime &now, const QTime &dayStart, const QTime &nightStart)
{
    if (!now.isValid() || !dayStart.isValid() || !nightStart.isValid()) {
        return false;
    }
    if (nightStart > dayStart) {
        return now < dayStart || now >= nightStart;
    }
    return now < dayStart && now >= nightStart;
}

bool AutoFilterControl::looksFullScreen(const std::optional<ForegroundWindow> &window)
{
    // The program's own windows never count: its break screen covers the monitor too.
    if (!window || !window->visible || window->minimized || window->ownProcess || window->desktopOrShell) {
        return false;
    }
    const QRect &frame = window->frame;
    const QRect &screen = window->screen;
    if (frame.isEmpty() || screen.isEmpty()) {
        return false;
    }
    return qAbs(frame.width() - screen.width()) <= kFullScreenTolerance &&
           qAbs(frame.height() - screen.height()) <= kFullScreenTolerance &&
           qAbs(frame.left() - screen.left()) <= kFullScreenTolerance &&
           qAbs(frame.top() - screen.top()) <= kFullScreenTolerance;
}

QString AutoFilterControl::matchingRuleMode(const QVariantList &rules, const QString &executable)
{
    for (const QVariant &entry : rules) {
        const QVariantMap rule = entry.toMap();
        const QString process = rule.value(QStringLiteral("process")).toString().toLower();
        if (process.isEmpty()) {
            continue;
        }
        // Only where the executable's own name has no ".exe", so that on Windows a rule keeps its exact meaning.
        const bool windowsName = process.endsWith(kExeSuffix) && process.size() > kExeSuffix.size();
        const bool matches =
            executable.contains(process) || (windowsName && !executable.endsWith(kExeSuffix) &&
                                             executable.contains(process.left(process.size() - kExeSuffix.size())));
        if (matches) {
            return rule.value(QStringLiteral("mode")).toString();
        }
    }
    return {};
}

bool AutoFilterControl::foregroundChecksNeeded(const AppState &state)
{
    const bool protectionRules = state.protectionEnabled() && (state.autoPauseEnabled() || state.appRulesEnabled() ||
                                                               state.fullScreenAutoPauseEnabled());
    return protectionRules || state.magicWindowEnabled() || state.miniFloatingWindowEnabled();
}

void AutoFilterControl::updateDayNightState()
{
    if (!m_state.autoDayNightEnabled()) {
        return;
    }
    const bool night = isNightAt(m_clock.now().time(), m_state.dayStartTime(), m_state.nightStartTime());
    // Nothing is copied while a period lasts, so a manual change holds until the next boundary.
    if (night == m_state.isNightPeriod()) {
        return;
    }
    // The period and its pair of values are one change.
    const AppState::Batch batch(m_state);
    m_state.setIsNightPeriod(night);
    if (night) {
        m_state.setFilterIntensity(m_state.nightFilterIntensity());
        m_state.setDimmingStrength(m_state.nightDimmingStrength());
    } else {
        m_state.setFilterIntensity(m_state.dayFilterIntensity());
        m_state.setDimmingStrength(m_state.dayDimmingStrength());
    }
}

bool AutoFilterControl::foregroundWindowLooksFullScreen() const
{
    return looksFullScreen(m_foreground.foregroundWindow());
}

void AutoFilterControl::publish(const QString &ruleKey)
{
    m_pause.set(m_rulePaused || m_fullScreenPaused, ruleKey);
}

void AutoFilterControl::checkAppRules()
{
    const QString key = m_pause.activeRuleKey();
    const bool rulesEnabled = m_state.appRulesEnabled();
    const bool fullScreenRule = m_state.fullScreenAutoPauseEnabled();
    if (!rulesEnabled && !fullScreenRule) {
        // With both switched off no rule holds any more, and neither does a pause a rule set.
        if (!key.isEmpty()) {
            m_rulePaused = false;
            publish(QString());
        }
        return;
    }

    const std::optional<ForegroundWindow> window = m_foreground.foregroundWindow();
    if (!window) {
        return;
    }
    const QString executable = window->processName.toLower();
    // The program itself, or a process that cannot be read, keeps whatever state holds. With no window in
    // front at all the desktop is there, and no rule names it.
    if (!window->isBareDesktop() && (window->processId == 0 || executable.isEmpty() || window->ownProcess)) {
        return;
    }

    if (fullScreenRule && looksFullScreen(window)) {
        if (key != AutoPause::kFullScreenRule) {
            m_rulePaused = true;
            publish(AutoPause::kFullScreenRule);
        }
        return;
    }

    // Without rules (or with none for this program) only the full-screen rule could hold, and it does not:
    // leaving a program lifts its pause, while a colour its rule chose stays selected.
    const QString mode = rulesEnabled ? matchingRuleMode(m_state.appRules(), executable) : QString();
    if (mode.isEmpty()) {
        if (!key.isEmpty()) {
            m_rulePaused = false;
            publish(QString());
        }
        return;
    }
    // A rule applies once per arrival of its program, and again after the rules were edited.
    const bool reapply = m_reapplyRule;
    m_reapplyRule = false;
    if (key == executable && !reapply) {
        return;
    }
    if (mode == kPauseMode) {
        m_rulePaused = true;
        publish(executable);
        return;
    }
    // Any other mode names a colour mode (ignoring case). The program before may have paused the filter;
    // that pause ends now, since that program is no longer in front.
    m_rulePaused = false;
    const QList<ColorMode> modes = m_state.colorModes();
    for (const ColorMode &colorMode : modes) {
        if (colorMode.name.compare(mode, Qt::CaseInsensitive) == 0) {
            publish(executable);
            m_state.setSelectedFilterColor(colorMode.color);
            return;
        }
    }
    publish(executable);
}

void AutoFilterControl::updateForegroundPauseState()
{
    // The full-screen reason first, so that the rules publish the pause once with both reasons known.
    m_fullScreenPaused = m_state.protectionEnabled() && m_state.autoPauseEnabled() && foregroundWindowLooksFullScreen();
    checkAppRules();
    m_pause.setPaused(m_rulePaused || m_fullScreenPaused);
}

bool AutoFilterControl::releasePause()
{
    if (!m_pause.isAutoPaused()) {
        return false;
    }
    m_rulePaused = false;
    m_fullScreenPaused = false;
    m_pause.clear();
    return true;
}
