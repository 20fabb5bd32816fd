/*
 * Pairs each preference key with its expected default, a sample value, and a getter and setter on
 * AppState. Tests can then check defaults and round-trip every value. The getters and setters come
 * from the preference list macro, expanded once per declared preference. The digest and the mode
 * name get hand-written access. `preferenceCatalog` joins that table with the expected list by
 * key, in the expected order. `declaredPreferenceKeys` lets a test spot keys the expectations
 * leave out.
 */
#include "PreferenceCatalog.h"

#include "state/AppState.h"

#include <QColor>
#include <QHash>
#include <QTime>

namespace {

// A key whose default and sample differ, so writing the sample is visible through the getter.
struct Expectation {
    const char *key;
    QVariant defaultValue;
    QVariant sampleValue;
};

// One app rule as the rules list stores it: a map with process and mode.
QVariantMap rule(const QString &process, const QString &mode)
{
    return {{QStringLiteral("process"), process}, {QStringLiteral("mode"), mode}};
}

QVariant str(const char *text)
{
    return QString::fromUtf8(text);
}

// An empty QString, so text keys compare as strings rather than as an invalid variant.
const QVariant kEmpty = QString();

// The expected defaults, in the order the store is read. Samples stay inside every setter limit.
QList<Expectation> expectations()
{
    // Every sample here differs from its default, so a round trip that silently keeps the default
    // fails.
    return {
        {"protectionEnabled", false, true},
        {"filterIntensity", 52, 77},
        {"dimmingStrength", 34, 12},
        {"breakReminderEnabled", false, true},
        {"autoPauseEnabled", false, true},
        {"relaxEyesReminderEnabled", true, false},
        {"relaxIntervalMinutes", 30, 25},
        {"relaxDurationSeconds", 60, 90},
        {"relaxFullScreenEnabled", false, true},
        {"relaxLockScreenEnabled", false, true},
        {"relaxKeepScreenOnEnabled", false, true},
        {"relaxAllowResumeEnabled", false, true},
        {"pomodoroEnabled", false, true},
        {"pomodoroWorkMinutes", 45, 50},
        {"pomodoroRestMinutes", 5, 10},
        {"relaxTransparencyPercent", 0, 35},
        {"relaxFadeEnabled", true, false},
        {"relaxLockAtEnd", false, true},
        {"relaxPasswordEnabled", false, true},
        // SHA-256 of "KappaTwelveBreakSalt::sample", computed with sha256sum.
        {"relaxPasswordHash", kEmpty, str("e6ee01f315f16a6cc520d00ebf4d109d490838256df2b472d3e7cb787bf6ce03")},
        {"relaxDelayLimit", 3, 7},
        {"relaxPauseOnIdleMinutes", 0, 15},
        {"relaxAlertSoundPath", kEmpty, str("/home/user/chime.wav")},
        {"relaxMusicPath", kEmpty, str("/home/user/calm.mp3")},
        {"relaxWallpaperPath", kEmpty, str("/home/user/lake.jpg")},
        {"focusEnabled", false, true},
        {"focusMode", str("read"), str("blur")},
        {"focusTransparencyPercent", 50, 65},
        {"focusColor", QColor(0, 0, 0), QColor(10, 20, 30)},
        {"focusHeightPixels", 300, 420},
        {"smoothTransitionEnabled", true, false},
        {"wideColorRangeEnabled", false, true},
        {"wideBrightnessRangeEnabled", false, true},
        {"hotkeyIncreaseBrightness", kEmpty, str("Ctrl+Alt+Up")},
        {"hotkeyDecreaseBrightness", kEmpty, str("Ctrl+Alt+Down")},
        {"hotkeyIncreaseColorTemp", kEmpty, str("Ctrl+Alt+Right")},
        {"hotkeyDecreaseColorTemp", kEmpty, str("Ctrl+Alt+Left")},
        {"hotkeyToggleProtection", kEmpty, str("Ctrl+Alt+P")},
        {"hotkeyToggleFocus", kEmpty, str("Ctrl+Alt+F")},
        {"hotkeyFocusRead", kEmpty, str("Ctrl+Alt+R")},
        {"hotkeyFocusBlur", kEmpty, str("Ctrl+Alt+B")},
        {"autoDayNightEnabled", false, true},
        {"dayStartTime", QTime(8, 0), QTime(7, 15)},
        {"nightStartTime", QTime(19, 0), QTime(21, 45)},
        {"dayFilterIntensity", 40, 30},
        {"dayDimmingStrength", 20, 10},
        {"nightFilterIntensity", 70, 80},
        {"nightDimmingStrength", 50, 60},
        {"appRulesEnabled", false, true},
        {"appRules", QVariantList(), QVariantList{rule(QStringLiteral("code.exe"), QStringLiteral("pause"))}},
        {"fullScreenAutoPauseEnabled", false, true},
        {"autoDarkEnabled", false, true},
        {"autoDarkDayStartTime", QTime(8, 0), QTime(6, 30)},
        {"autoDarkNightStartTime", QTime(19, 0), QTime(20, 0)},
        {"autoDarkTransparentTaskbar", false, true},
        {"magicWindowEnabled", false, true},
        {"magicToolbarShowOnHover", true, false},
        {"magicToolbarColor", QColor(120, 90, 255), QColor(128, 128, 128)},
        {"magicToolbarPlacement", str("center"), str("left")},
        {"magicToolbarOffset", 0, -12},
        {"magicToolbarDelayMs", 500, 800},
        {"magicDarkModeHotkey", kEmpty, str("Ctrl+Shift+D")},
        {"magicGrayModeHotkey", kEmpty, str("Ctrl+Shift+G")},
        {"miniFloatingWindowEnabled", false, true},
        {"miniFloatingWindowStyle", str("progress"), str("digital")},
        {"miniFloatingAutoTranslucent", true, false},
        {"miniFloatingTransparencyPercent", 100, 70},
        {"startWithWindows", true, false},
        {"relaxNotificationMode", str("professional"), str("gentle")},
        {"relaxRandomWallpaperEnabled", false, true},
        {"relaxWallpaperFolder", kEmpty, str("/home/user/Pictures")},
        {"exerciseReminderEnabled", true, false},
        {"exerciseReminderTime", QTime(9, 0), QTime(14, 30)},
        {"gamingModeEnabled", false, true},
        {"batteryAwareEnabled", false, true},
        {"thermalAwareEnabled", false, true},
        {"pausedUntil", kEmpty, str("2026-03-14T11:00:00Z")},
        {"holdDuringCallsEnabled", true, false},
        {"hotkeyPause30Minutes", kEmpty, str("Ctrl+Alt+3")},
        {"hotkeyPause1Hour", kEmpty, str("Ctrl+Alt+1")},
        {"hotkeyPauseUntilTomorrow", kEmpty, str("Ctrl+Alt+T")},
        {"hotkeyResume", kEmpty, str("Ctrl+Alt+G")},
        {"selectedFilterColor", QColor(255, 87, 34), QColor(244, 67, 54)},
        {"currentModeName", str("Reading"), str("Sleep")},
    };
}

using Getter = std::function<QVariant(const AppState &)>;
using Setter = std::function<void(AppState &, const QVariant &)>;

// Either function may be empty: keys with no setter, and keys missing from the table, have an
// empty `set`.
struct Access {
    Getter get;
    Setter set;
};

// Converts the variant to the declared type before calling set<Fn>. For example, an int column
// with Fn FilterIntensity calls setFilterIntensity(v.value<int>()).
#define GW_TEST_SETTER_Plain(Type, Fn) [](AppState &s, const QVariant &v) { s.set##Fn(v.value<Type>()); }
// Custom setters are called the same way as plain ones. Only None leaves the entry without a
// setter.
#define GW_TEST_SETTER_Custom(Type, Fn) GW_TEST_SETTER_Plain(Type, Fn)
#define GW_TEST_SETTER_None(Type, Fn) Setter()

QHash<QString, Access> accessByKey()
{
    QHash<QString, Access> access;
// The kind column selects the setter macro by token pasting. The getter wraps the accessor named
// after the key in a QVariant.
#define GW_TEST_ACCESS(Type, name, Fn, def, limit, kind)                                                               \
    access.insert(QStringLiteral(#name),                                                                               \
                  {[](const AppState &s) { return QVariant::fromValue(s.name()); }, GW_TEST_SETTER_##kind(Type, Fn)});
    GLAREWELL_PREFERENCES(GW_TEST_ACCESS)
#undef GW_TEST_ACCESS
    // The digest has no setter: its sample is the digest of the password "sample", its default no password.
    access[QStringLiteral("relaxPasswordHash")].set = [](AppState &s, const QVariant &v) {
        if (v.toString().isEmpty()) {
            s.clearRelaxPassword();
        } else {
            s.setRelaxPassword(QStringLiteral("sample"));
        }
    };
    // The mode name has a getter only, and is added by hand because it is not in the preference
    // list.
    access.insert(QStringLiteral("currentModeName"),
                  {[](const AppState &s) { return QVariant(s.currentModeName()); }, Setter()});
    return access;
}

} // namespace

QList<PreferenceEntry> preferenceCatalog()
{
    const QHash<QString, Access> access = accessByKey();
    QList<PreferenceEntry> entries;
    for (const Expectation &expected : expectations()) {
        const QString key = QString::fromLatin1(expected.key);
        // An expected key with no access yields a default Access, so that entry's getter and
        // setter are both empty.
        const Access found = access.value(key);
        entries.append({key, expected.defaultValue, expected.sampleValue, found.get, found.set});
    }
    return entries;
}

PreferenceEntry preferenceEntry(const QString &key)
{
    // Rebuilds the whole catalog on every call. An unknown key gives a default-constructed entry.
    for (const PreferenceEntry &entry : preferenceCatalog()) {
        if (entry.key == key) {
            return entry;
        }
    }
    return {};
}

QStringList declaredPreferenceKeys()
{
    QStringList keys;
// Keys come out in declaration order, one per expansion of the list.
#define GW_TEST_KEY(Type, name, Fn, def, limit, kind) keys.append(QStringLiteral(#name));
    GLAREWELL_PREFERENCES(GW_TEST_KEY)
#undef GW_TEST_KEY
    return keys;
}
