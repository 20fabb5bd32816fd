/*
 * Turns text shortcuts into thread-level RegisterHotKey registrations and emits activated(id) when
 * WM_HOTKEY arrives. registerHotkey() converts through toNative(), replaces any earlier
 * registration under the same id and installs the native event filter on the first success;
 * m_registered holds the ids this object owns, which both unregistering and the filter check. The
 * destructor unregisters everything and then removes the filter.
 */
#include "platform/windows/WindowsGlobalHotkeys.h"

#include "platform/KeySequenceText.h"

#include <QCoreApplication>
#include <windows.h>

WindowsGlobalHotkeys::WindowsGlobalHotkeys(QObject *parent) : GlobalHotkeys(parent) {}

WindowsGlobalHotkeys::~WindowsGlobalHotkeys()
{
    unregisterAll();
    if (m_filterInstalled && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool WindowsGlobalHotkeys::toNative(const QString &combination, unsigned &modifiers, unsigned &virtualKey)
{
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers qtModifiers;
    KeySequenceText::parse(combination, key, qtModifiers);
    modifiers = 0;
    if (qtModifiers & Qt::ControlModifier) {
        modifiers |= MOD_CONTROL;
    }
    if (qtModifiers & Qt::AltModifier) {
        modifiers |= MOD_ALT;
    }
    if (qtModifiers & Qt::ShiftModifier) {
        modifiers |= MOD_SHIFT;
    }
    if (qtModifiers & Qt::MetaModifier) {
        modifiers |= MOD_WIN;
    }
    // Only letters, digits, Space and F1 to F24 map; arrows, punctuation or a bare modifier return
    // false and nothing is registered.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        virtualKey = static_cast<unsigned>(key); // the virtual-key codes of letters and digits are their characters
    } else if (key == Qt::Key_Space) {
        virtualKey = VK_SPACE;
    } else if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        // F-keys run consecutively in both tables: Qt::Key_F5 is four past Key_F1, giving VK_F1 +
        // 4, which is VK_F5.
        virtualKey = VK_F1 + static_cast<unsigned>(key - Qt::Key_F1);
    } else {
        return false;
    }
    return true;
}

bool WindowsGlobalHotkeys::registerHotkey(int id, const QString &combination)
{
    unsigned modifiers = 0;
    unsigned virtualKey = 0;
    if (!toNative(combination, modifiers, virtualKey)) {
        return false;
    }
    // The old registration for the id goes only after the new combination parses; if
    // RegisterHotKey then fails, the id is left with none.
    unregisterHotkey(id);
    if (!RegisterHotKey(nullptr, id, modifiers, virtualKey)) {
        return false; // another program holds the combination
    }
    m_registered.insert(id);
    if (!m_filterInstalled && QCoreApplication::instance()) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filterInstalled = true;
    }
    return true;
}

void WindowsGlobalHotkeys::unregisterHotkey(int id)
{
    if (m_registered.remove(id)) {
        UnregisterHotKey(nullptr, id);
    }
}

void WindowsGlobalHotkeys::unregisterAll()
{
    // Iterates a copy because unregisterHotkey() removes from m_registered.
    const QSet<int> ids = m_registered;
    for (const int id : ids) {
        unregisterHotkey(id);
    }
}

bool WindowsGlobalHotkeys::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // Qt's name for a raw MSG on Windows; other event types pass through untouched.
    if (eventType != "windows_generic_MSG") {
        return false;
    }
    const MSG *msg = static_cast<const MSG *>(message);
    if (msg->message != WM_HOTKEY || !m_registered.contains(static_cast<int>(msg->wParam))) {
        return false;
    }
    emit activated(static_cast<int>(msg->wParam));
    // Returning true consumes the message, so only hotkeys this object registered are swallowed.
    return true;
}
