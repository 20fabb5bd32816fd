/*
 * Holds the program's preferences and daily screen-time counters in memory, writes every change
 * into a QSettings store, and reports changes through changed(keys) and stateChanged. Preferences
 * are declared once in the GLAREWELL_PREFERENCES table, which the macros here expand into
 * defaults, loading, generated setters and resets. Construction screens a file store, loads
 * everything, rolls the day over and syncs. After that each setter saves its key and notifies,
 * while an open batch (m_batchDepth above zero) collects the keys and emits them once at the end.
 * Usage counters belong to the day in m_usageDayKey and are archived into the usage history when
 * the day changes; the readers report 0 for a day that is not today.
 */
#include "state/AppState.h"

#include "state/Clock.h"
#include "state/HealthScore.h"
#include "state/SettingsFileScreen.h"
#include "state/SettingsStore.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// Stored under its untranslated text. QT_TRANSLATE_NOOP only marks the text for translation, and
// ColorMode::displayName translates it when it is shown.
const QString kCustomMode = QString::fromUtf8(QT_TRANSLATE_NOOP("ColorMode", "Custom"));
const QString kModeNameKey = QStringLiteral("currentModeName");
const QString kUsageHistoryKey = QStringLiteral("usageHistory");
const QString kUsageDayKey = QStringLiteral("usageDayKey");
const QString kExerciseDayKey = QStringLiteral("exerciseDayKey");
const QString kUsageBackfilledKey = QStringLiteral("usageBackfilled");
const QString kUsageSnapshotStampKey = QStringLiteral("usageSnapshotStamp");
// A session of this length ended by an idle break counts as a long session followed by a break.
constexpr int kLongSessionSeconds = 20 * 60;
// Put in front of every password before hashing, so the stored digest differs from a plain SHA-256
// of the password.
const char kPasswordSalt[] = "KappaTwelveBreakSalt::";

// Default of each preference, so resets use the same values the table declares.
namespace Defaults {
// Each row becomes Defaults::name(), which evaluates the row's def expression again on every call.
#define GW_PREFERENCE_DEFAULT(Type, name, Setter, def, limit, kind)                                                    \
    inline Type name()                                                                                                 \
    {                                                                                                                  \
        return def;                                                                                                    \
    }
GLAREWELL_PREFERENCES(GW_PREFERENCE_DEFAULT)
#undef GW_PREFERENCE_DEFAULT
} // namespace Defaults

// Converts a stored value to the key's type by Qt's variant rules. Colours, times and the rule list fall back to
// the member's current value when the stored text cannot be one at all (a store edited by hand): an invalid
// colour or time would reach the overlay and the schedules as nonsense, and Qt would turn a plain string into
// a list of single characters.
template <typename T> T fromStored(const QVariant &value, const T &fallback);
// bool, int and QString take Qt's conversion as it is. A value that cannot convert gives false, 0
// or an empty string, and the fallback is not used.
template <> bool fromStored<bool>(const QVariant &value, const bool &)
{
    return value.toBool();
}
template <> int fromStored<int>(const QVariant &value, const int &)
{
    return value.toInt();
}
template <> QString fromStored<QString>(const QVariant &value, const QString &)
{
    return value.toString();
}
template <> QTime fromStored<QTime>(const QVariant &value, const QTime &fallback)
{
    // Stored text that is no valid time, such as "25:00", gives an invalid QTime, so the member
    // keeps its current value.
    const QTime time = value.toTime();
    return time.isValid() ? time : fallback;
}
template <> QVariantList fromStored<QVariantList>(const QVariant &value, const QVariantList &fallback)
{
    // Only QVariantList and QStringList pass. Any other type, including a plain string, keeps the
    // fallback.
    const int type = value.typeId();
    return type == QMetaType::QVariantList || type == QMetaType::QStringList ? value.toList() : fallback;
}
template <> QColor fromStored<QColor>(const QVariant &value, const QColor &fallback)
{
    // An invalid colour, whatever the stored value was, keeps the fallback.
    const QColor color = value.value<QColor>();
    return color.isValid() ? color : fallback;
}

// QSettings guards each write of its file with "<file>.lock". A writer killed after creating that file but
// before putting its process id into it leaves an empty lock, which QLockFile takes for stale only after
// 30 seconds: the next write would hang that long. A live writer fills the file at once, so an empty lock
// older than a second is abandoned.
void removeAbandonedStoreLock(const QString &storeFile)
{
    const QFileInfo lock(storeFile + QLatin1String(".lock"));
    // The age is measured with the system clock, not the state's clock, because it is compared
    // with the file's real modification time. An empty lock written 500 ms ago is left to its
    // writer.
    if (lock.exists() && lock.size() == 0 && lock.lastModified().msecsTo(Clock::system().now()) > 1000) {
        QFile::remove(lock.filePath());
    }
}

} // namespace

// Passes owned = true, so the store returned by SettingsStore::open is kept in m_ownedSettings.
AppState::AppState(QObject *parent, Clock *clock, const UsageBackfill &backfill)
    : AppState(SettingsStore::open(), true, clock, backfill, parent)
{}

// Uses a store that belongs to the caller. m_settings refers to it, so it must outlive this
// object.
AppState::AppState(QSettings &store, Clock *clock, const UsageBackfill &backfill, QObject *parent)
    : AppState(&store, false, clock, backfill, parent)
{}

// A null clock means the system clock. m_settings is bound to *store, so store must not be null.
AppState::AppState(QSettings *store, bool owned, Clock *clock, const UsageBackfill &backfill, QObject *parent)
    : QObject(parent), m_ownedSettings(owned ? store : nullptr), m_settings(*store),
      m_clock(clock ? clock : &Clock::system()), m_backfill(backfill)
{
    // Only a file-backed store gets this step. The abandoned lock goes first, then the file is
    // limited to its owner, then it is screened. All of this happens before load, so load reads
    // the screened values.
    if (SettingsStore::isFileStore(m_settings)) {
        removeAbandonedStoreLock(m_settings.fileName());
        SettingsStore::restrictToOwner(m_settings.fileName());
        screenStoreFile();
    }
    load();
    // A day rolled over while loading is on disk before anything else happens.
    flushStore();
}

AppState::~AppState() = default;

// Shared body of the generated setters. It returns false and writes nothing when the value is
// unchanged; otherwise it stores the value under the key's table name and notifies that one key.
// For example, setting 40 when the member is already 40 saves and emits nothing.
template <typename T> bool AppState::assignPreference(T &member, const T &value, Pref::Key key)
{
    if (member == value) {
        return false;
    }
    member = value;
    saveValue(QLatin1String(Pref::keyName(key)), QVariant::fromValue(value));
    notify({key});
    return true;
}

void AppState::notify(const PrefKeys &keys)
{
    // Inside a batch the keys are only collected. unite merges duplicates, so a key set three
    // times in one batch is reported once.
    if (m_batchDepth > 0) {
        m_pendingKeys.unite(keys);
        return;
    }
    emit changed(keys);
    emit stateChanged();
}

void AppState::endBatch()
{
    // Decrements first, so only the outermost end, with the depth back at 0, emits, and only when
    // some key changed. With nested batches, the inner end leaves the depth at 1 and returns.
    if (--m_batchDepth > 0 || m_pendingKeys.isEmpty()) {
        return;
    }
    // The pending set is emptied before emitting, so keys gathered by any batch a listener opens
    // are not mixed with these.
    const PrefKeys keys = m_pendingKeys;
    m_pendingKeys = PrefKeys();
    notify(keys);
}

// Plain rows get a generated setter that passes the value through the row's limit and then
// assignPreference. Custom rows have hand-written setters below, and None rows get no setter.
#define GW_SETTER_DEF_Plain(Type, name, Setter, limit)                                                                 \
    void AppState::set##Setter(const Type &value)                                                                      \
    {                                                                                                                  \
        assignPreference<Type>(m_##name, limit(value), Pref::Key::name);                                               \
    }
#define GW_SETTER_DEF_Custom(Type, name, Setter, limit)
#define GW_SETTER_DEF_None(Type, name, Setter, limit)
#define GW_SETTER_DEF(Type, name, Setter, def, limit, kind) GW_SETTER_DEF_##kind(Type, name, Setter, limit)
GLAREWELL_PREFERENCES(GW_SETTER_DEF)
#undef GW_SETTER_DEF

void AppState::saveValue(const QString &key, const QVariant &value)
{
    // QSettings takes the value in memory at once; it reaches the disk on flushStore or when
    // QSettings syncs on its own.
    m_settings.setValue(key, value);
}

// ---- Colour modes -------------------------------------------------------------------------------------------------

QString ColorMode::displayName(const QString &storedName)
{
    // The stored name is the untranslated text, so the saved value stays the same whatever the
    // interface language.
    return QCoreApplication::translate("ColorMode", storedName.toUtf8().constData());
}

QList<ColorMode> AppState::colorModes() const
{
    // The list is built anew on each call, and modeNameForColor compares against these exact RGB
    // values.
    return {
        {QString::fromUtf8(QT_TRANSLATE_NOOP("ColorMode", "Reading")), QColor(255, 87, 34)},
        {QString::fromUtf8(QT_TRANSLATE_NOOP("ColorMode", "Movie")), QColor(255, 193, 7)},
        {QString::fromUtf8(QT_TRANSLATE_NOOP("ColorMode", "Work")), QColor(255, 235, 59)},
        {QString::fromUtf8(QT_TRANSLATE_NOOP("ColorMode", "Sleep")), QColor(244, 67, 54)},
        {QString::fromUtf8(QT_TRANSLATE_NOOP("ColorMode", "Relax")), QColor(76, 175, 80)},
        {QString::fromUtf8(QT_TRANSLATE_NOOP("ColorMode", "Dim")), QColor(0, 0, 0)},
    };
}

// Colours must be exactly equal: QColor(255, 87, 34) gives Reading, while (255, 87, 35) gives
// Custom.
QString AppState::modeNameForColor(const QColor &color) const
{
    for (const ColorMode &mode : colorModes()) {
        if (mode.color == color) {
            return mode.name;
        }
    }
    return kCustomMode;
}

void AppState::setSelectedFilterColor(const QColor &value)
{
    // Unlike the generated setters, this one also derives and saves the mode name, and it reports
    // both keys in one notification.
    if (value == m_selectedFilterColor) {
        return;
    }
    m_selectedFilterColor = value;
    m_currentModeName = modeNameForColor(value);
    saveValue(kModeNameKey, m_currentModeName);
    saveValue(QStringLiteral("selectedFilterColor"), m_selectedFilterColor);
    notify({Pref::Key::selectedFilterColor, Pref::Key::currentModeName});
}

void AppState::setFilterIntensity(const int &value)
{
    // Clamped before the comparison, so setting 150 while the intensity is already 100 changes
    // nothing and keeps the mode name.
    const int clamped = Clamp{0, 100}(value);
    if (clamped == m_filterIntensity) {
        return;
    }
    m_filterIntensity = clamped;
    // Any change of intensity or dimming makes the mode Custom, even when the colour still matches
    // a named mode.
    m_currentModeName = kCustomMode;
    saveValue(kModeNameKey, m_currentModeName);
    saveValue(QStringLiteral("filterIntensity"), m_filterIntensity);
    notify({Pref::Key::filterIntensity, Pref::Key::currentModeName});
}

void AppState::setDimmingStrength(const int &value)
{
    const int clamped = Clamp{0, 100}(value);
    if (clamped == m_dimmingStrength) {
        return;
    }
    m_dimmingStrength = clamped;
    m_currentModeName = kCustomMode;
    saveValue(kModeNameKey, m_currentModeName);
    saveValue(QStringLiteral("dimmingStrength"), m_dimmingStrength);
    notify({Pref::Key::dimmingStrength, Pref::Key::currentModeName});
}

// ---- Runtime flags ------------------------------------------------------------------------------------------------

void AppState::setIsNightPeriod(bool value)
{
    // Runtime flag: it is notified but never written to the store.
    if (value != m_isNightPeriod) {
        m_isNightPeriod = value;
        notify({Pref::Key::isNightPeriod});
    }
}

void AppState::setAutoDarkIsNight(bool value)
{
    if (value != m_autoDarkIsNight) {
        m_autoDarkIsNight = value;
        notify({Pref::Key::autoDarkIsNight});
    }
}

// ---- App rules ----------------------------------------------------------------------------------------------------

void AppState::addAppRule(const QString &process, const QString &mode)
{
    // The process name is stored in lower case. A rule for a process that already has one is
    // appended, not merged.
    QVariantMap rule;
    rule.insert(QStringLiteral("process"), process.toLower());
    rule.insert(QStringLiteral("mode"), mode);
    m_appRules.append(rule);
    saveValue(QStringLiteral("appRules"), m_appRules);
    notify({Pref::Key::appRules});
}

void AppState::removeAppRule(int index)
{
    // An index out of range is ignored, with no save and no notification.
    if (index < 0 || index >= m_appRules.size()) {
        return;
    }
    m_appRules.removeAt(index);
    saveValue(QStringLiteral("appRules"), m_appRules);
    notify({Pref::Key::appRules});
}

// ---- Loading ------------------------------------------------------------------------------------------------------

void AppState::load()
{
    // loadModeName runs after loadPreferences because it may derive the name from the loaded
    // colour.
    loadPreferences();
    loadModeName();
    loadScreenTimeKeys();
    // The order matters: the history must be in memory before older usage is merged into it, and the day
    // that was open when the program last ran is archived only after both.
    loadUsageHistory();
    if (m_backfill) {
        m_backfill(*this);
    }
    rollOverDayIfNeeded();
}

void AppState::loadPreferences()
{
// Each row reads its own name as the key, with the member's current value as the default. A
// missing key therefore leaves the member as it was, which after restoreDefaults is the table
// default.
#define GW_LOAD_PREFERENCE(Type, name, Setter, def, limit, kind)                                                       \
    m_##name = fromStored<Type>(m_settings.value(QStringLiteral(#name), QVariant::fromValue(m_##name)), m_##name);
    GLAREWELL_PREFERENCES(GW_LOAD_PREFERENCE)
#undef GW_LOAD_PREFERENCE
}

void AppState::loadModeName()
{
    // contains tells an absent key apart from a stored empty name.
    if (m_settings.contains(kModeNameKey)) {
        m_currentModeName = m_settings.value(kModeNameKey).toString();
    } else {
        // Derived from the colour and deliberately not written back.
        m_currentModeName = modeNameForColor(m_selectedFilterColor);
    }
}

void AppState::loadScreenTimeKeys()
{
    m_usageDayKey = m_settings.value(QStringLiteral("usageDayKey")).toString();
    m_exerciseDayKey = m_settings.value(QStringLiteral("exerciseDayKey")).toString();
// A counter that is absent from the store reads as 0.
#define GW_LOAD_COUNTER(name) m_##name = m_settings.value(QStringLiteral(#name), 0).toInt();
    GLAREWELL_DAY_COUNTERS(GW_LOAD_COUNTER)
#undef GW_LOAD_COUNTER
    m_usageBackfilled = m_settings.value(QStringLiteral("usageBackfilled"), false).toBool();
}

void AppState::loadUsageHistory()
{
    const QByteArray text = m_settings.value(kUsageHistoryKey).toString().toUtf8();
    bool readable = true;
    // fromJson reports through readable whether the text parsed; the raw bytes are kept only when
    // it did not.
    m_usageHistory = UsageHistory::fromJson(text, &readable);
    // Kept until the first save, which puts it aside before replacing it.
    m_unreadableHistory = readable ? QByteArray() : text;
}

void AppState::screenStoreFile()
{
    const QString fileName = m_settings.fileName();
    const QDir folder(SettingsStore::storeFolder(m_settings));
    // A name of its own each time, so that an earlier copy is never overwritten.
    const QString stem =
        QStringLiteral("%1.unreadable-%2")
            .arg(SettingsStore::storeStem(m_settings), m_clock->now().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    // The copy set aside keeps the store file's suffix.
    const QString suffix = QFileInfo(fileName).suffix();
    QString aside = folder.filePath(QStringLiteral("%1.%2").arg(stem, suffix));
    // Numbered names run from -2 up to -100 while the plain name is taken. For example, with the
    // plain name and -2 both taken, the copy goes to -3.
    for (int attempt = 2; QFileInfo::exists(aside) && attempt <= 100; ++attempt) {
        aside = folder.filePath(QStringLiteral("%1-%2.%3").arg(stem).arg(attempt).arg(suffix));
    }
    const SettingsFileScreen::FileResult result = SettingsFileScreen::screenFile(fileName, aside);
    // When no line was dropped, nothing is logged and the store is not read again.
    if (result.droppedLines.isEmpty()) {
        return;
    }
    QStringList keys;
    for (const QString &line : result.droppedLines) {
        // Only the key part before '=' is logged, trimmed and cut to 80 characters, so the values
        // themselves never reach the log.
        keys.append(line.section(QLatin1Char('='), 0, 0).trimmed().left(80));
    }
    qWarning().noquote() << "The settings file held values that cannot be read safely:"
                         << keys.join(QLatin1String(", "))
                         << (result.keptAside ? QStringLiteral("- the file as it was is kept as %1").arg(aside)
                                              : QStringLiteral("- the file as it was could not be kept aside"))
                         << (result.replaced ? QStringLiteral("and the values were removed.")
                                             : QStringLiteral("and the file could not be rewritten."));
    // QSettings read the file's text when it was opened; the changed size makes it read the file again.
    m_settings.sync();
}

bool AppState::keepUnreadableHistoryAside()
{
    const QDir folder(SettingsStore::storeFolder(m_settings));
    // Creates the store folder if it is missing. When that fails, the open below fails too and
    // ends in the warning.
    folder.mkpath(QStringLiteral("."));
    const QString stem =
        QStringLiteral("%1.usageHistory-%2")
            .arg(SettingsStore::storeStem(m_settings), m_clock->now().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    // NewOnly refuses a file that already exists, so each try either creates a fresh name or moves
    // on to the next number. Any other open failure ends the tries.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString name =
            attempt == 1 ? stem + QStringLiteral(".txt") : QStringLiteral("%1-%2.txt").arg(stem).arg(attempt);
        QFile backup(folder.filePath(name));
        if (!backup.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (backup.exists()) {
                continue;
            }
            break;
        }
        // A short write or a failed flush deletes the partial copy, so no cut-off backup stays
        // behind.
        if (backup.write(m_unreadableHistory) != m_unreadableHistory.size() || !backup.flush()) {
            backup.remove();
            break;
        }
        backup.close();
        qWarning().noquote() << "The stored usage history could not be read; it was kept as" << backup.fileName()
                             << "before being replaced.";
        // With the bytes cleared, later saves skip this step and write the history directly.
        m_unreadableHistory.clear();
        return true;
    }
    qWarning().noquote() << "The stored usage history could not be read and could not be kept aside in"
                         << folder.absolutePath() << "- it is left in place.";
    // false makes saveUsageHistory leave the stored text untouched, and each later save tries
    // again.
    return false;
}

void AppState::markUsageBackfilled()
{
    // Saved to the store, but neither flushed nor notified here.
    m_usageBackfilled = true;
    saveValue(kUsageBackfilledKey, true);
}

QString AppState::usageSnapshotStamp() const
{
    return m_settings.value(kUsageSnapshotStampKey).toString();
}

// An empty list changes nothing, not even the stamp. A non-empty stamp is written only after the
// merged history has been saved.
void AppState::mergeImportedUsage(const QList<UsageDayRecord> &records, const QString &snapshotStamp)
{
    if (records.isEmpty()) {
        return;
    }
    m_usageHistory.mergeImported(records);
    saveUsageHistory();
    if (!snapshotStamp.isEmpty()) {
        saveValue(kUsageSnapshotStampKey, snapshotStamp);
    }
}

void AppState::rollOverDayIfNeeded()
{
    // The usage day and the exercise day roll over separately. For example, if usageDayKey is
    // yesterday and exerciseDayKey is already today, only usage is archived and zeroed.
    const QString today = m_clock->todayKey();
    if (m_usageDayKey != today) {
        rollOverUsageDay(today);
    }
    if (m_exerciseDayKey != today) {
        m_exerciseDayKey = today;
        m_exercisesCompletedToday = 0;
        saveValue(kExerciseDayKey, m_exerciseDayKey);
        saveValue(QStringLiteral("exercisesCompletedToday"), m_exercisesCompletedToday);
    }
}

void AppState::saveUsageHistory()
{
    // A stored text that did not parse is replaced only once a copy of it exists elsewhere.
    if (!m_unreadableHistory.isEmpty() && !keepUnreadableHistoryAside()) {
        // Until a copy exists elsewhere, the history in memory is not written at all.
        return;
    }
    // Stored as JSON text, the form loadUsageHistory reads back.
    saveValue(kUsageHistoryKey, QString::fromUtf8(m_usageHistory.toJson()));
}

// ---- Screen time --------------------------------------------------------------------------------------------------

void AppState::flushStore()
{
    // QSettings replaces its file atomically (a temporary file renamed over the old one), so whatever moment the
    // process dies at, the file on disk is either the previous or the new complete state. Without this sync the
    // values would wait in memory for the event loop and a crash could lose many ticks.
    m_settings.sync();
}

// Archives before the key changes, because archiveUsageDay records the day under m_usageDayKey.
void AppState::rollOverUsageDay(const QString &todayKey)
{
    archiveUsageDay();
    m_usageDayKey = todayKey;
#define GW_ZERO_COUNTER(name) m_##name = 0;
    GLAREWELL_USAGE_COUNTERS(GW_ZERO_COUNTER)
#undef GW_ZERO_COUNTER
    saveValue(kUsageDayKey, m_usageDayKey);
#define GW_SAVE_COUNTER(name) saveValue(QStringLiteral(#name), m_##name);
    GLAREWELL_USAGE_COUNTERS(GW_SAVE_COUNTER)
#undef GW_SAVE_COUNTER
}

void AppState::archiveUsageDay()
{
    // An empty key means no day was ever started. A day with 0 screen seconds but 2 sessions is
    // still archived.
    if (m_usageDayKey.isEmpty() || (m_todayScreenSeconds <= 0 && m_todaySessionCount == 0)) {
        return; // an empty day leaves no record
    }
    UsageDayRecord record;
    record.date = m_usageDayKey;
    record.screenSeconds = m_todayScreenSeconds;
    record.nightSeconds = m_nightScreenSeconds;
    record.longestSessionSeconds = m_longestSessionSeconds;
    record.sessionsOver20 = m_sessionsOver20;
    record.breaksAfter20 = m_breaksAfter20;
    record.sessionCount = m_todaySessionCount;
    // Saved to the store at once; flushing to disk is left to the caller.
    m_usageHistory.archive(record);
    saveUsageHistory();
}

void AppState::archiveCurrentDay()
{
    // Unlike a roll-over, this keeps the counters and the day key as they are.
    archiveUsageDay();
    flushStore();
}

void AppState::recordActiveTick(int seconds)
{
    // A tick of zero or negative seconds is ignored.
    if (seconds <= 0) {
        return;
    }
    // One reading of the clock decides both the day and whether the tick is night time.
    const QDateTime now = m_clock->now();
    // The ISO date text of this tick's clock reading is compared with the stored day key. A
    // different date first archives and zeroes the old day, so the tick counts toward the new one.
    const QString today = now.date().toString(Qt::ISODate);
    if (today != m_usageDayKey) {
        rollOverUsageDay(today);
    }
    m_todayScreenSeconds += seconds;
    m_currentSessionSeconds += seconds;
    m_longestSessionSeconds = std::max(m_longestSessionSeconds, m_currentSessionSeconds);
    const int hour = now.time().hour();
    // The whole tick counts by the hour of now. A 60-second tick read at 22:00:30 adds all 60
    // seconds to night time, even though most of them fell before 22:00.
    if (hour < 6 || hour >= 22) {
        m_nightScreenSeconds += seconds;
    }
    saveValue(QStringLiteral("todayScreenSeconds"), m_todayScreenSeconds);
    saveValue(QStringLiteral("nightScreenSeconds"), m_nightScreenSeconds);
    saveValue(QStringLiteral("currentSessionSeconds"), m_currentSessionSeconds);
    saveValue(QStringLiteral("longestSessionSeconds"), m_longestSessionSeconds);
    flushStore();
    notify({Pref::Key::usage});
}

void AppState::recordIdleBreak()
{
    // A break with no session time counts nothing but still resets the session. For example, a
    // 1500-second session adds 1 to the session count, and since 1500 >= 1200 it also adds 1 to
    // both the over-20 and the after-20 counters.
    if (m_currentSessionSeconds > 0) {
        ++m_todaySessionCount;
        saveValue(QStringLiteral("todaySessionCount"), m_todaySessionCount);
        if (m_currentSessionSeconds >= kLongSessionSeconds) {
            ++m_sessionsOver20;
            ++m_breaksAfter20;
            saveValue(QStringLiteral("sessionsOver20"), m_sessionsOver20);
            saveValue(QStringLiteral("breaksAfter20"), m_breaksAfter20);
        }
    }
    m_currentSessionSeconds = 0;
    saveValue(QStringLiteral("currentSessionSeconds"), m_currentSessionSeconds);
    flushStore();
}

void AppState::completeExercise()
{
    // Rolls only the exercise day before counting; the usage day is left alone.
    const QString today = m_clock->todayKey();
    if (today != m_exerciseDayKey) {
        m_exerciseDayKey = today;
        m_exercisesCompletedToday = 0;
        saveValue(kExerciseDayKey, m_exerciseDayKey);
    }
    ++m_exercisesCompletedToday;
    saveValue(QStringLiteral("exercisesCompletedToday"), m_exercisesCompletedToday);
    flushStore();
    notify({Pref::Key::usage});
}

bool AppState::usageDayIsToday() const
{
    // Until the first tick of a new day rolls the day over, yesterday's counters read as 0 through
    // this check.
    return m_usageDayKey == m_clock->todayKey();
}

int AppState::todayScreenMinutes() const
{
    // Whole minutes, rounded down: 119 seconds give 1.
    return usageDayIsToday() ? m_todayScreenSeconds / 60 : 0;
}

int AppState::nightScreenMinutes() const
{
    return usageDayIsToday() ? m_nightScreenSeconds / 60 : 0;
}

int AppState::longestSessionMinutes() const
{
    return usageDayIsToday() ? m_longestSessionSeconds / 60 : 0;
}

int AppState::screenSessionsOver20() const
{
    return usageDayIsToday() ? m_sessionsOver20 : 0;
}

int AppState::screenBreaksAfter20() const
{
    return usageDayIsToday() ? m_breaksAfter20 : 0;
}

int AppState::exercisesCompletedToday() const
{
    return m_exerciseDayKey == m_clock->todayKey() ? m_exercisesCompletedToday : 0;
}

QString AppState::formattedScreenTime() const
{
    const int seconds = usageDayIsToday() ? m_todayScreenSeconds : 0;
    // For example, 3725 seconds give "1h 02m", with the minutes padded to two digits.
    return tr("%1h %2m").arg(seconds / 3600).arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'));
}

int AppState::healthScoreWindowDays() const
{
    return HealthScore::kWindowDays;
}

UsageWindowStats AppState::usageWindow(int days) const
{
    // These read the archived history dated against the state's clock. Today's counters reach them
    // only once archived; healthScore adds the live exercise count and reminder switches.
    return HealthScore::usageWindow(m_usageHistory.records(), m_clock->today(), days);
}

int AppState::healthScore() const
{
    HealthScore::LiveFactors live;
    live.exercisesCompletedToday = exercisesCompletedToday();
    live.protectionEnabled = m_protectionEnabled;
    live.breakReminderEnabled = m_breakReminderEnabled;
    live.relaxEyesReminderEnabled = m_relaxEyesReminderEnabled;
    return HealthScore::score(m_usageHistory.records(), m_clock->today(), live);
}

QString AppState::healthStatus() const
{
    return HealthScore::status(healthScore());
}

QList<int> AppState::dailyHealthScores(int days) const
{
    return HealthScore::dailyScores(m_usageHistory.records(), m_clock->today(), days);
}

QList<bool> AppState::dailyEstimated(int days) const
{
    return HealthScore::dailyEstimated(m_usageHistory.records(), m_clock->today(), days);
}

int AppState::estimatedUsageDays() const
{
    // Counts the records marked imported.
    const QList<UsageDayRecord> records = m_usageHistory.records();
    return static_cast<int>(
        std::count_if(records.begin(), records.end(), [](const UsageDayRecord &record) { return record.imported; }));
}

QList<int> AppState::dailyScreenMinutes(int days) const
{
    return HealthScore::dailyScreenMinutes(m_usageHistory.records(), m_clock->today(), days);
}

// ---- Resets -------------------------------------------------------------------------------------------------------

#define GW_RESET(name)                                                                                                 \
    m_##name = Defaults::name();                                                                                       \
    saveValue(QStringLiteral(#name), QVariant::fromValue(m_##name));                                                   \
    resetKeys.insert(Pref::Key::name);

// Works in memory only: nothing is saved or notified here.
void AppState::restoreDefaults()
{
#define GW_RESTORE_DEFAULT(Type, name, Setter, def, limit, kind) m_##name = Defaults::name();
    GLAREWELL_PREFERENCES(GW_RESTORE_DEFAULT)
#undef GW_RESTORE_DEFAULT
    m_currentModeName = kCustomMode;
}

void AppState::resetAllSettings()
{
    // Taken from the store as raw text, so even a history that cannot be parsed survives the reset
    // unchanged.
    const QString history = m_settings.value(QStringLiteral("usageHistory")).toString();
    const bool backfilled = m_settings.value(QStringLiteral("usageBackfilled"), false).toBool();
    const QString usageDay = m_settings.value(QStringLiteral("usageDayKey")).toString();
    const QString exerciseDay = m_settings.value(QStringLiteral("exerciseDayKey")).toString();
#define GW_KEEP_COUNTER(name) const int kept_##name = m_settings.value(QStringLiteral(#name), 0).toInt();
    GLAREWELL_DAY_COUNTERS(GW_KEEP_COUNTER)
#undef GW_KEEP_COUNTER

    // This installation's identity to the cloud account outlives a reset: a new device id would leave a ghost
    // device behind, and commands queued for the old id would never run. So does the newest update manifest
    // accepted: a reset must not open the door to an older one.
    QList<QPair<QString, QVariant>> installation;
    // Copied only when present, so a reset never creates these keys.
    for (const char *key : {"cloud/deviceId", "cloud/firstReportDay", "updateManifestPublished"}) {
        const QString name = QLatin1String(key);
        if (m_settings.contains(name)) {
            installation.append({name, m_settings.value(name)});
        }
    }

    // Removes every key, including those read above; the kept ones are written back next.
    m_settings.clear();
    for (const auto &entry : installation) {
        m_settings.setValue(entry.first, entry.second);
    }
    // The kept history text and backfill flag go back before load, which then reads them like any
    // stored value.
    saveValue(QStringLiteral("usageHistory"), history);
    saveValue(QStringLiteral("usageBackfilled"), backfilled);

    // restoreDefaults runs first, so loading the almost empty store finds the defaults as each
    // key's fallback. load also rereads the history and may roll the day over.
    restoreDefaults();
    load();

    // The reload may have rolled the day over and zeroed counters; the kept values replace them.
    // For example, a reset at 15:00 keeps today's screen time so far.
    m_usageDayKey = usageDay;
    m_exerciseDayKey = exerciseDay;
#define GW_RESTORE_COUNTER(name) m_##name = kept_##name;
    GLAREWELL_DAY_COUNTERS(GW_RESTORE_COUNTER)
#undef GW_RESTORE_COUNTER
    // The clear removed the day keys and counters from the store as well (and the reload may have started a
    // new day there); write the kept ones back so they survive a restart, not just this run.
    saveValue(QStringLiteral("usageDayKey"), m_usageDayKey);
    saveValue(QStringLiteral("exerciseDayKey"), m_exerciseDayKey);
#define GW_SAVE_KEPT_COUNTER(name) saveValue(QStringLiteral(#name), m_##name);
    GLAREWELL_DAY_COUNTERS(GW_SAVE_KEPT_COUNTER)
#undef GW_SAVE_KEPT_COUNTER
    saveUsageHistory();
    // Every key is reported, since any preference may have changed.
    notify(PrefKeys::all());
}

void AppState::resetFilterDefaults()
{
    PrefKeys resetKeys;
    // Set directly to Reading, not derived from the default colour.
    m_currentModeName = QStringLiteral("Reading");
    saveValue(kModeNameKey, m_currentModeName);
    // Each GW_RESET writes the row's default to memory and the store and records the key; the one
    // notify at the end reports them all.
    GW_RESET(filterIntensity)
    GW_RESET(dimmingStrength)
    GW_RESET(breakReminderEnabled)
    GW_RESET(autoPauseEnabled)
    GW_RESET(selectedFilterColor)
    resetKeys.insert(Pref::Key::currentModeName);
    notify(resetKeys);
}

void AppState::resetFocusDefaults()
{
    // Only the focus settings are reset; the filter and the mode name are untouched.
    PrefKeys resetKeys;
    GW_RESET(focusMode)
    GW_RESET(focusTransparencyPercent)
    GW_RESET(focusColor)
    GW_RESET(focusHeightPixels)
    notify(resetKeys);
}

void AppState::resetRelaxDefaults()
{
    PrefKeys resetKeys;
    GW_RESET(relaxEyesReminderEnabled)
    GW_RESET(relaxIntervalMinutes)
    GW_RESET(relaxDurationSeconds)
    GW_RESET(relaxFullScreenEnabled)
    GW_RESET(relaxLockScreenEnabled)
    GW_RESET(relaxKeepScreenOnEnabled)
    GW_RESET(relaxAllowResumeEnabled)
    GW_RESET(pomodoroEnabled)
    GW_RESET(pomodoroWorkMinutes)
    GW_RESET(pomodoroRestMinutes)
    GW_RESET(relaxTransparencyPercent)
    GW_RESET(relaxFadeEnabled)
    GW_RESET(relaxLockAtEnd)
    GW_RESET(relaxPasswordEnabled)
    GW_RESET(relaxPasswordHash)
    GW_RESET(relaxDelayLimit)
    GW_RESET(relaxPauseOnIdleMinutes)
    GW_RESET(relaxAlertSoundPath)
    GW_RESET(relaxMusicPath)
    GW_RESET(relaxWallpaperPath)
    GW_RESET(relaxNotificationMode)
    GW_RESET(relaxRandomWallpaperEnabled)
    GW_RESET(relaxWallpaperFolder)
    notify(resetKeys);
}
#undef GW_RESET

// ---- Break password -----------------------------------------------------------------------------------------------

QString AppState::relaxPasswordDigest(const QString &password)
{
    // The UTF-8 bytes of salt plus password are hashed with SHA-256 and stored as 64 lowercase hex
    // characters.
    const QString salted = QLatin1String(kPasswordSalt) + password;
    return QString::fromLatin1(QCryptographicHash::hash(salted.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void AppState::setRelaxPassword(const QString &password)
{
    // An empty password still stores a digest, so it counts as a set password.
    assignPreference<QString>(m_relaxPasswordHash, relaxPasswordDigest(password), Pref::Key::relaxPasswordHash);
}

bool AppState::verifyRelaxPassword(const QString &candidate) const
{
    // With no password set, every candidate fails, including an empty one.
    if (m_relaxPasswordHash.isEmpty()) {
        return false;
    }
    return relaxPasswordDigest(candidate) == m_relaxPasswordHash;
}

void AppState::clearRelaxPassword()
{
    // An empty hash is what verifyRelaxPassword treats as no password.
    assignPreference<QString>(m_relaxPasswordHash, QString(), Pref::Key::relaxPasswordHash);
}
