/*
 * Keeps the platform's system-wide shortcut registrations in step with the stored combinations for
 * a fixed table of actions. registerHotkeys compares each action's current combination (empty
 * while suspended) with the one last attempted, and passes only the changed ones to take. take
 * releases any old registration and records the new attempt, whether or not the system accepts it.
 * m_attempted holds every try and m_registered only the accepted ones, so refusedLabels and
 * retryRefused work on the difference between the two. An activation from GlobalHotkeys is looked
 * up by id in m_registered and carried out through AppAction.
 */
#include "app/runtime/HotkeyActions.h"

#include "platform/GlobalHotkeys.h"
#include "platform/KeySequenceText.h"
#include "state/AppAction.h"
#include "state/AppState.h"

// Built once, on the first call, as a function-local static, so references and the pointers that
// action() returns stay valid for the program's life. The ids 1 to 14 are the keys of the platform
// registrations and of both hash tables.
const QList<HotkeyActions::Action> &HotkeyActions::actions()
{
    // The labels are translated where they are shown: the table outlives a change of translator.
    static const QList<Action> table = {
        {1, QStringLiteral("increaseBrightness"),
         QString::fromUtf8(QT_TRANSLATE_NOOP("HotkeyActions", "Increase brightness")), Pref::hotkeyIncreaseBrightness},
        {2, QStringLiteral("decreaseBrightness"),
         QString::fromUtf8(QT_TRANSLATE_NOOP("HotkeyActions", "Decrease brightness")), Pref::hotkeyDecreaseBrightness},
        {3, QStringLiteral("increaseColorTemp"),
         QString::fromUtf8(QT_TRANSLATE_NOOP("HotkeyActions", "Increase colour temperature")),
         Pref::hotkeyIncreaseColorTemp},
        {4, QStringLiteral("decreaseColorTemp"),
         QString::fromUtf8(QT_TRANSLATE_NOOP("HotkeyActions", "Decrease colour temperature")),
         Pref::hotkeyDecreaseColorTemp},
        {5, QStringLiteral("toggleProtection"),
         QString::fromUtf8(QT_TRANSLATE_NOOP("HotkeyActions", "Toggle protection")), Pref::hotkeyToggleProtection},
        {6, QStringLiteral("toggleFocus"), QString::fromUtf8(QT_TRANSLATE_NOOP("HotkeyActions", "Toggle focus mode")),
         Pref::hotkeyToggleFocus},
        {7, QStringLiteral("magicDarkMode"), QString::fromUtf8(QT_TRANSLATE_NOOP("HotkeyActions", "Dark mode hotkey")),
         Pref::magicDarkModeHotkey},
        {8, QStringLiteral("magicGrayMode"), QString::fromUtf8(QT_TRANSLATE_NOOP("HotkeyActions", "Gray mode hotkey")),
         Pref::magicGrayModeHotkey},
        {9, QStringLiteral("focusRead"), QString::fromUtf8(QT_TRANSLATE_NOOP("HotkeyActions", "Focus Read")),
         Pref::hotkeyFocusRead},
        {10, QStringLiteral("focusBlur"), QString::fromUtf8(QT_TRANSLATE_NOOP("HotkeyActions", "Focus Blur")),
         Pref::hotkeyFocusBlur},
        {11, QStringLiteral("pause30Minutes"),
         QString::fromUtf8(QT_TRANSLATE_NOOP("HotkeyActions", "Pause for 30 minutes")), Pref::hotkeyPause30Minutes},
        {12, QStringLiteral("pause1Hour"), QString::fromUtf8(QT_TRANSLATE_NOOP("HotkeyActions", "Pause for 1 hour")),
         Pref::hotkeyPause1Hour},
        {13, QStringLiteral("pauseUntilTomorrow"),
         QString::fromUtf8(QT_TRANSLATE_NOOP("HotkeyActions", "Pause until tomorrow")), Pref::hotkeyPauseUntilTomorrow},
        {14, QStringLiteral("resume"), QString::fromUtf8(QT_TRANSLATE_NOOP("HotkeyActions", "Resume")),
         Pref::hotkeyResume},
    };
    return table;
}

// A linear search by name that returns a pointer into the static table, or null when no entry has
// that name.
const HotkeyActions::Action *HotkeyActions::action(const QString &name)
{
    for (const Action &candidate : actions()) {
        if (candidate.name == name) {
            return &candidate;
        }
    }
    return nullptr;
}

HotkeyActions::HotkeyActions(AppState &state, GlobalHotkeys &hotkeys, QObject *parent)
    : QObject(parent), m_state(state), m_hotkeys(hotkeys)
{
    connect(&m_hotkeys, &GlobalHotkeys::activated, this, &HotkeyActions::onActivated);
}

void HotkeyActions::registerHotkeys()
{
    bool changedAny = false;
    for (const Action &entry : actions()) {
        // While suspended, every action is compared with an empty combination, which releases all
        // registrations without touching the stored settings. Resuming compares them with the
        // settings again and takes them back.
        const QString combination = m_suspended ? QString() : (m_state.*entry.combination.get)();
        const auto attempted = m_attempted.constFind(entry.id);
        // A combination is unchanged when it is the same text as last attempted, or empty for an
        // action never attempted. Example: 'Ctrl+Alt+B' was attempted and refused, and the setting
        // is still 'Ctrl+Alt+B', so the action is skipped and not retried here.
        if (attempted != m_attempted.constEnd() ? attempted.value() == combination : combination.isEmpty()) {
            continue;
        }
        take(entry, combination);
        changedAny = true;
    }
    // At most one signal per pass, and only when some action was taken again.
    if (changedAny) {
        emit registrationsChanged();
    }
}

void HotkeyActions::take(const Action &entry, const QString &combination)
{
    // Only an accepted registration is released on the platform, because a refused one was never
    // held.
    if (m_registered.remove(entry.id) > 0) {
        m_hotkeys.unregisterHotkey(entry.id);
    }
    m_attempted.remove(entry.id);
    if (combination.isEmpty()) {
        return;
    }
    // The attempt is recorded before parsing and registering. A combination that names no key, or
    // that the system refuses, therefore still counts as tried and stays out of the next
    // registerHotkeys pass.
    m_attempted.insert(entry.id, combination);
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    KeySequenceText::parse(combination, key, modifiers);
    // Text that KeySequenceText cannot turn into a key is never sent to the platform. Only a
    // combination the platform accepts enters m_registered.
    if (key != Qt::Key_unknown && m_hotkeys.registerHotkey(entry.id, combination)) {
        m_registered.insert(entry.id, entry.name);
    }
}

void HotkeyActions::retryRefused()
{
    bool changedAny = false;
    for (const Action &entry : actions()) {
        const auto attempted = m_attempted.constFind(entry.id);
        // Only actions that were tried but are not held. The recorded text is reused, so an action
        // with an empty combination is never retried.
        if (attempted != m_attempted.constEnd() && !m_registered.contains(entry.id)) {
            take(entry, attempted.value());
            changedAny = true;
        }
    }
    if (changedAny) {
        emit registrationsChanged();
    }
}

QStringList HotkeyActions::refusedLabels() const
{
    QStringList labels;
    for (const Action &entry : actions()) {
        const auto attempted = m_attempted.constFind(entry.id);
        if (attempted == m_attempted.constEnd() || m_registered.contains(entry.id)) {
            continue;
        }
        Qt::Key key = Qt::Key_unknown;
        Qt::KeyboardModifiers modifiers;
        KeySequenceText::parse(attempted.value(), key, modifiers);
        // A combination whose text names no key was never offered to the system, so it does not
        // count as refused and gets no label.
        if (key != Qt::Key_unknown) {
            // The stored label is the untranslated source text, looked up through tr in this
            // class's context when it is shown.
            labels.append(tr(entry.label.toUtf8().constData()));
        }
    }
    return labels;
}

void HotkeyActions::unregisterHotkeys()
{
    // Signals only if something had been attempted; clearing tables that are already empty changes
    // nothing.
    const bool hadAny = !m_attempted.isEmpty();
    for (auto it = m_registered.cbegin(); it != m_registered.cend(); ++it) {
        m_hotkeys.unregisterHotkey(it.key());
    }
    m_registered.clear();
    m_attempted.clear();
    // Each held id is released first, then unregisterAll drops whatever else the platform still
    // holds. With both tables cleared, a later registerHotkeys treats every non-empty combination
    // as new.
    m_hotkeys.unregisterAll();
    if (hadAny) {
        emit registrationsChanged();
    }
}

void HotkeyActions::setSuspended(bool suspended)
{
    // Repeating the same value does nothing, so reporting the same listening state twice does not
    // start another pass.
    if (suspended == m_suspended) {
        return;
    }
    m_suspended = suspended;
    registerHotkeys();
}

void HotkeyActions::onActivated(int id)
{
    // Ids missing from m_registered, such as refused or released ones, are ignored.
    const auto found = m_registered.constFind(id);
    if (found != m_registered.constEnd()) {
        trigger(found.value());
    }
}

bool HotkeyActions::trigger(const QString &name)
{
    // An unknown name yields no AppAction and returns false; otherwise the result is whatever
    // applyTo returns.
    const std::optional<AppAction> action = AppAction::fromName(name);
    return action && action->applyTo(m_state);
}
