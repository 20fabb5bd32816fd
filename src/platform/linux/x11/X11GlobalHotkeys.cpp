#include "platform/linux/x11/X11GlobalHotkeys.h"

#include "platform/KeySequenceText.h"
#include "platform/linux/x11/X11Connection.h"
#include "platform/linux/x11/XcbSupport.h"

#include <QCoreApplication>

#include <cstdlib>

namespace {

// Keysyms of the keys the modifier masks are looked up by.
constexpr quint32 kNumLock = 0xff7f;
constexpr quint32 kAltL = 0xffe9;
constexpr quint32 kAltR = 0xffea;
constexpr quint32 kMetaL = 0xffe7;
constexpr quint32 kSuperL = 0xffeb;
constexpr quint32 kSuperR = 0xffec;
constexpr quint32 kF1 = 0xffbe;

// Only these bits of a key event's state are modifiers; the rest are pointer buttons.
constexpr quint16 kModifierBits = 0xff;

quint32 keysymForCharacter(char32_t character)
{
    // Latin-1 characters are their own keysyms; every other character has the Unicode keysym range.
    if ((character >= 0x20 && character <= 0x7e) || (character >= 0xa0 && character <= 0xff)) {
        return character;
    }
    return 0x01000000 | character;
}

} // namespace

X11GlobalHotkeys::X11GlobalHotkeys(QObject *parent) : GlobalHotkeys(parent)
{
    m_available = X11Connection::connection() && Xcb::rootWindow();
    if (m_available) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

X11GlobalHotkeys::~X11GlobalHotkeys()
{
    if (m_available && QCoreApplication::instance()) {
        unregisterAll();
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

QList<quint32> X11GlobalHotkeys::keysymsFor(int key)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return {kF1 + static_cast<quint32>(key - Qt::Key_F1)};
    }
    if (key == Qt::Key_Space) {
        return {0x20};
    }
    if (key <= 0 || key > 0x10ffff || key == Qt::Key_unknown) {
        return {};
    }
    // Any other key of the text form is a character (stored upper-case). Keyboards list the lower-case
    // keysym of a letter key first, so that one is looked for before the upper-case one.
    const char32_t upper = static_cast<char32_t>(key);
    const char32_t lower = QChar::toLower(upper);
    QList<quint32> keysyms{keysymForCharacter(lower)};
    if (lower != upper) {
        keysyms.append(keysymForCharacter(upper));
    }
    return keysyms;
}

bool X11GlobalHotkeys::loadKeyboard()
{
    if (m_keyboard.loaded) {
        return true;
    }
    xcb_connection_t *c = X11Connection::connection();
    if (!c) {
        return false;
    }
    const xcb_setup_t *setup = xcb_get_setup(c);
    const quint8 count = static_cast<quint8>(setup->max_keycode - setup->min_keycode + 1);
    auto mappingCookie = xcb_get_keyboard_mapping(c, setup->min_keycode, count);
    auto modifiersCookie = xcb_get_modifier_mapping(c);
    xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(c, mappingCookie, nullptr);
    xcb_get_modifier_mapping_reply_t *modifiers = xcb_get_modifier_mapping_reply(c, modifiersCookie, nullptr);
    Keyboard keyboard;
    if (mapping && modifiers) {
        keyboard.minKeycode = setup->min_keycode;
        keyboard.keysymsPerKeycode = mapping->keysyms_per_keycode;
        const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
        const int length = xcb_get_keyboard_mapping_keysyms_length(mapping);
        keyboard.keysyms = QList<quint32>(keysyms, keysyms + length);
        keyboard.loaded = true;

        // Which of Mod1..Mod5 carries Alt, Super and Num Lock depends on the keyboard configuration.
        const xcb_keycode_t *modifierKeys = xcb_get_modifier_mapping_keycodes(modifiers);
        const int perModifier = modifiers->keycodes_per_modifier;
        for (int modifier = 3; modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t code = modifierKeys[modifier * perModifier + i];
                if (code < keyboard.minKeycode || !keyboard.keysymsPerKeycode) {
                    continue;
                }
                const int row = (code - keyboard.minKeycode) * keyboard.keysymsPerKeycode;
                for (int column = 0; column < keyboard.keysymsPerKeycode && row + column < length; ++column) {
                    const quint32 keysym = keyboard.keysyms.at(row + column);
                    const quint16 mask = static_cast<quint16>(1 << modifier);
                    if (keysym == kNumLock && !keyboard.numLockMask) {
                        keyboard.numLockMask = mask;
                    } else if ((keysym == kAltL || keysym == kAltR || keysym == kMetaL) && !keyboard.altMask) {
                        keyboard.altMask = mask;
                    } else if ((keysym == kSuperL || keysym == kSuperR) && !keyboard.superMask) {
                        keyboard.superMask = mask;
                    }
                }
            }
        }
    }
    std::free(mapping);
    std::free(modifiers);
    // The usual assignments when the keyboard does not say.
    if (!keyboard.altMask) {
        keyboard.altMask = XCB_MOD_MASK_1;
    }
    if (!keyboard.superMask) {
        keyboard.superMask = XCB_MOD_MASK_4;
    }
    m_keyboard = keyboard;
    return m_keyboard.loaded;
}

quint8 X11GlobalHotkeys::keycodeFor(const QList<quint32> &keysyms) const
{
    const int perKeycode = m_keyboard.keysymsPerKeycode;
    if (!perKeycode) {
        return 0;
    }
    const int keycodes = static_cast<int>(m_keyboard.keysyms.size()) / perKeycode;
    // The key that types the symbol unshifted wins over one that needs Shift or another level.
    for (int column = 0; column < perKeycode; ++column) {
        for (const quint32 keysym : keysyms) {
            for (int index = 0; index < keycodes; ++index) {
                if (m_keyboard.keysyms.at(index * perKeycode + column) == keysym) {
                    return static_cast<quint8>(m_keyboard.minKeycode + index);
                }
            }
        }
    }
    return 0;
}

QList<quint16> X11GlobalHotkeys::lockVariants() const
{
    QList<quint16> variants{0, XCB_MOD_MASK_LOCK};
    if (m_keyboard.numLockMask) {
        variants.append(m_keyboard.numLockMask);
        variants.append(static_cast<quint16>(m_keyboard.numLockMask | XCB_MOD_MASK_LOCK));
    }
    return variants;
}

bool X11GlobalHotkeys::registerHotkey(int id, const QString &combination)
{
    unregisterHotkey(id);
    if (!m_available || !loadKeyboard()) {
        return false;
    }
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    KeySequenceText::parse(combination, key, modifiers);
    if (key == Qt::Key_unknown) {
        return false;
    }
    Grab wanted;
    wanted.combination = combination;
    wanted.keycode = keycodeFor(keysymsFor(key));
    if (!wanted.keycode) {
        return false; // no key of this keyboard types it
    }
    if (modifiers & Qt::ControlModifier) {
        wanted.modifiers |= XCB_MOD_MASK_CONTROL;
    }
    if (modifiers & Qt::ShiftModifier) {
        wanted.modifiers |= XCB_MOD_MASK_SHIFT;
    }
    if (modifiers & Qt::AltModifier) {
        wanted.modifiers |= m_keyboard.altMask;
    }
    if (modifiers & Qt::MetaModifier) {
        wanted.modifiers |= m_keyboard.superMask;
    }
    // One combination serves one action, as it would for any other program.
    for (const Grab &held : std::as_const(m_grabs)) {
        if (held.keycode == wanted.keycode && held.modifiers == wanted.modifiers) {
            return false;
        }
    }
    if (!grab(wanted)) {
        return false;
    }
    m_grabs.insert(id, wanted);
    return true;
}

bool X11GlobalHotkeys::grab(const Grab &wanted)
{
    xcb_connection_t *c = X11Connection::connection();
    const xcb_window_t root = Xcb::rootWindow();
    // owner_events off: the press is reported to us even while one of our own windows has the focus.
    QList<xcb_void_cookie_t> cookies;
    const QList<quint16> variants = lockVariants();
    for (const quint16 locks : variants) {
        cookies.append(xcb_grab_key_checked(c, 0, root, static_cast<quint16>(wanted.modifiers | locks), wanted.keycode,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool refused = false;
    for (const xcb_void_cookie_t &cookie : std::as_const(cookies)) {
        // BadAccess: another client grabbed this combination first.
        xcb_generic_error_t *error = xcb_request_check(c, cookie);
        refused = refused || error;
        std::free(error);
    }
    if (refused) {
        ungrab(wanted);
    }
    return !refused;
}

void X11GlobalHotkeys::ungrab(const Grab &held)
{
    xcb_connection_t *c = X11Connection::connection();
    if (!c) {
        return;
    }
    // Releasing only ever touches this client's own grabs.
    const QList<quint16> variants = lockVariants();
    for (const quint16 locks : variants) {
        xcb_ungrab_key(c, held.keycode, Xcb::rootWindow(), static_cast<quint16>(held.modifiers | locks));
    }
    xcb_flush(c);
}

void X11GlobalHotkeys::unregisterHotkey(int id)
{
    const auto found = m_grabs.constFind(id);
    if (found == m_grabs.constEnd()) {
        return;
    }
    ungrab(found.value());
    m_grabs.erase(found);
}

void X11GlobalHotkeys::unregisterAll()
{
    for (const Grab &held : std::as_const(m_grabs)) {
        ungrab(held);
    }
    m_grabs.clear();
    // Read the keyboard again with the next registration, so a changed layout is picked up.
    m_keyboard = Keyboard();
}

void X11GlobalHotkeys::regrabAll()
{
    // After a keyboard change the same combination may sit on another key; grab it anew. A combination the
    // new keyboard cannot type, or that is taken now, is dropped.
    const QHash<int, Grab> previous = m_grabs;
    for (const Grab &held : previous) {
        ungrab(held);
    }
    m_grabs.clear();
    m_keyboard = Keyboard();
    for (auto it = previous.cbegin(); it != previous.cend(); ++it) {
        registerHotkey(it.key(), it.value().combination);
    }
}

bool X11GlobalHotkeys::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const quint8 type = event->response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY) {
        const auto *mapping = reinterpret_cast<const xcb_mapping_notify_event_t *>(event);
        if (mapping->request != XCB_MAPPING_POINTER) {
            regrabAll();
        }
        return false;
    }
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) {
        return false;
    }
    const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event);
    if (m_grabs.isEmpty() || key->event != Xcb::rootWindow()) {
        return false;
    }
    const quint16 locks = static_cast<quint16>(XCB_MOD_MASK_LOCK | m_keyboard.numLockMask);
    const quint16 modifiers = static_cast<quint16>(key->state & kModifierBits & ~locks);
    for (auto it = m_grabs.cbegin(); it != m_grabs.cend(); ++it) {
        if (it.value().keycode == key->detail && it.value().modifiers == modifiers) {
            if (type == XCB_KEY_PRESS) {
                emit activated(it.key());
            }
            return true;
        }
    }
    return false;
}

Qt::Key X11GlobalHotkeys::unshiftedKey(quint32 nativeScanCode)
{
    // On X11 the scan code Qt reports is the keycode; its first keysym is what the key types without a modifier.
    if (!loadKeyboard() || nativeScanCode < m_keyboard.minKeycode || !m_keyboard.keysymsPerKeycode) {
        return Qt::Key_unknown;
    }
    const qsizetype index = qsizetype(nativeScanCode - m_keyboard.minKeycode) * m_keyboard.keysymsPerKeycode;
    if (index >= m_keyboard.keysyms.size()) {
        return Qt::Key_unknown;
    }
    const quint32 keysym = m_keyboard.keysyms.at(index);
    if (keysym >= '0' && keysym <= '9') {
        return static_cast<Qt::Key>(Qt::Key_0 + static_cast<int>(keysym - '0'));
    }
    if (keysym >= 'a' && keysym <= 'z') {
        return static_cast<Qt::Key>(Qt::Key_A + static_cast<int>(keysym - 'a'));
    }
    return Qt::Key_unknown;
}
