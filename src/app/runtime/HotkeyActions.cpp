#include "app/runtime/HotkeyActions.h"

#include "platform/GlobalHotkeys.h"
#include "platform/KeySequenceText.h"
#include "state/AppState.h"

#include <QColor>

const QList<HotkeyActions::Action> &HotkeyActions::actions()
{
    static const QList<Action> table = {
        {1, QStringLiteral("increaseBrightness"), QStringLiteral("Increase brightness"),
         Pref::hotkeyIncreaseBrightness},
        {2, QStringLiteral("decreaseBrightness"), QStringLiteral("Decrease brightness"),
         Pref::hotkeyDecreaseBrightness},
        {3, QStringLiteral("increaseColorTemp"), QStringLiteral("Increase colour temperature"),
         Pref::hotkeyIncreaseColorTemp},
        {4, QStringLiteral("decreaseColorTemp"), QStringLiteral("Decrease colour temperature"),
         Pref::hotkeyDecreaseColorTemp},
        {5, QStringLiteral("toggleProtection"), QStringLiteral("Toggle protection"), Pref::hotkeyToggleProtection},
        {6, QStringLiteral("toggleFocus"), QStringLiteral("Toggle focus mode"), Pref::hotkeyToggleFocus},
        {7, QStringLiteral("magicDarkMode"), QStringLiteral("Dark mode hotkey"), Pref::magicDarkModeHotkey},
        {8, QStringLiteral("magicGrayMode"), QStringLiteral("Gray mode hotkey"), Pref::magicGrayModeHotkey},
        {9, QStringLiteral("focusRead"), QStringLiteral("Focus Read"), Pref::hotkeyFocusRead},
        {10, QStringLiteral("focusBlur"), QStringLiteral("Focus Blur"), Pref::hotkeyFocusBlur},
    };
    return table;
}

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
    QHash<int, QString> wanted;
    if (!m_suspended) {
        for (const Action &entry : actions()) {
            const QString combination = (m_state.*entry.combination.get)();
            Qt::Key key = Qt::Key_unknown;
            Qt::KeyboardModifiers modifiers;
            KeySequenceText::parse(combination, key, modifiers);
            if (key != Qt::Key_unknown) {
                wanted.insert(entry.id, combination);
            }
        }
    }
    // All accepted already: nothing to do. A refused combination is tried again every time, since its owner
    // may have let go of it.
    if (wanted == m_combinations) {
        return;
    }
    unregisterHotkeys();
    for (const Action &entry : actions()) {
        const auto found = wanted.constFind(entry.id);
        if (found != wanted.constEnd() && m_hotkeys.registerHotkey(entry.id, found.value())) {
            m_registered.insert(entry.id, entry.name);
            m_combinations.insert(entry.id, found.value());
        }
    }
}

void HotkeyActions::unregisterHotkeys()
{
    for (auto it = m_registered.cbegin(); it != m_registered.cend(); ++it) {
        m_hotkeys.unregisterHotkey(it.key());
    }
    m_registered.clear();
    m_combinations.clear();
    m_hotkeys.unregisterAll();
}

void HotkeyActions::setSuspended(bool suspended)
{
    if (suspended == m_suspended) {
        return;
    }
    m_suspended = suspended;
    registerHotkeys();
}

void HotkeyActions::onActivated(int id)
{
    const auto found = m_registered.constFind(id);
    if (found != m_registered.constEnd()) {
        trigger(found.value());
    }
}

void HotkeyActions::toggleFocusMode(const QString &mode)
{
    if (m_state.focusEnabled() && m_state.focusMode() == mode) {
        m_state.setFocusEnabled(false);
        return;
    }
    m_state.setFocusMode(mode);
    m_state.setFocusEnabled(true);
}

bool HotkeyActions::trigger(const QString &name)
{
    if (name == QLatin1String("increaseBrightness")) {
        m_state.setDimmingStrength(m_state.dimmingStrength() - kBrightnessStep);
    } else if (name == QLatin1String("decreaseBrightness")) {
        m_state.setDimmingStrength(m_state.dimmingStrength() + kBrightnessStep);
    } else if (name == QLatin1String("increaseColorTemp")) {
        m_state.setFilterIntensity(m_state.filterIntensity() + kColorTempStep);
    } else if (name == QLatin1String("decreaseColorTemp")) {
        m_state.setFilterIntensity(m_state.filterIntensity() - kColorTempStep);
    } else if (name == QLatin1String("toggleProtection")) {
        m_state.setProtectionEnabled(!m_state.protectionEnabled());
    } else if (name == QLatin1String("toggleFocus")) {
        m_state.setFocusEnabled(!m_state.focusEnabled());
    } else if (name == QLatin1String("focusRead")) {
        toggleFocusMode(QStringLiteral("read"));
    } else if (name == QLatin1String("focusBlur")) {
        toggleFocusMode(QStringLiteral("blur"));
    } else if (name == QLatin1String("magicDarkMode")) {
        m_state.setDimmingStrength(80);
        m_state.setFilterIntensity(20);
    } else if (name == QLatin1String("magicGrayMode")) {
        m_state.setSelectedFilterColor(QColor(128, 128, 128));
        m_state.setFilterIntensity(40);
        m_state.setDimmingStrength(30);
    } else {
        return false;
    }
    emit runtimeStateNeeded();
    return true;
}
