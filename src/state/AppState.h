#pragma once

#include "state/ExerciseInfo.h"
#include "state/PrefKeys.h"
#include "state/PreferenceLimits.h"
#include "state/PreferenceTable.h"
#include "state/UsageHistory.h"
#include "state/UsageWindowStats.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QTime>
#include <QVariantList>
#include <functional>
#include <memory>

class Clock;

struct ColorMode {
    QString name;
    QColor color;
    // The name is stored and compared in English (settings, cloud); this is how it is shown.
    static QString displayName(const QString &storedName);
};

// Day counters that belong to the screen-time tracking; they live in the same store and survive a reset.
// The usage counters belong to the usage day and start again at its rollover; the exercise counter has a day
// of its own.
#define GLAREWELL_USAGE_COUNTERS(X)                                                                                    \
    X(todayScreenSeconds)                                                                                              \
    X(nightScreenSeconds)                                                                                              \
    X(currentSessionSeconds)                                                                                           \
    X(longestSessionSeconds)                                                                                           \
    X(sessionsOver20)                                                                                                  \
    X(breaksAfter20)                                                                                                   \
    X(todaySessionCount)
#define GLAREWELL_DAY_COUNTERS(X) GLAREWELL_USAGE_COUNTERS(X) X(exercisesCompletedToday)

#define GW_SETTER_DECL_Plain(Type, Setter) void set##Setter(const Type &value);
#define GW_SETTER_DECL_Custom(Type, Setter) void set##Setter(const Type &value);
#define GW_SETTER_DECL_None(Type, Setter)
#define GW_PREFERENCE_ACCESSORS(Type, name, Setter, def, limit, kind)                                                  \
    Type name() const                                                                                                  \
    {                                                                                                                  \
        return m_##name;                                                                                               \
    }                                                                                                                  \
    GW_SETTER_DECL_##kind(Type, Setter)
#define GW_PREFERENCE_MEMBER(Type, name, Setter, def, limit, kind) Type m_##name = def;
#define GW_COUNTER_MEMBER(name) int m_##name = 0;
#define GW_COUNTER_GETTER(name)                                                                                        \
    int name() const                                                                                                   \
    {                                                                                                                  \
        return m_##name;                                                                                               \
    }

// The single source of truth for every user preference and the day's counters, mirrored into QSettings.
// Every setter clamps or normalises, compares, stores, writes one value and emits changed() with its key, then
// stateChanged(), once; an unchanged value causes neither a write nor a signal. Setters run inside a Batch make
// one change: the signals come once, when the batch ends, with every key that changed.
class AppState : public QObject {
    Q_OBJECT

public:
    // Fills the history with earlier usage while loading: after the history is read, before the day rolls over.
    using UsageBackfill = std::function<void(AppState &)>;

    // The clock is used for day keys; by default the wall clock. Without a backfill nothing is imported.
    explicit AppState(QObject *parent = nullptr, Clock *clock = nullptr, const UsageBackfill &backfill = {});
    // The same on the program's one settings store, which the caller keeps and hands to the cloud session too.
    AppState(QSettings &store, Clock *clock, const UsageBackfill &backfill = {}, QObject *parent = nullptr);
    ~AppState() override;

    // Groups setters into one change (nested batches join the outermost one).
    class Batch {
    public:
        explicit Batch(AppState &state) : m_state(state) { ++m_state.m_batchDepth; }
        ~Batch() { m_state.endBatch(); }
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        AppState &m_state;
    };

    GLAREWELL_PREFERENCES(GW_PREFERENCE_ACCESSORS)

    // Colour modes
    QList<ColorMode> colorModes() const;
    QString currentModeName() const { return m_currentModeName; }

    // Runtime flags: never persisted, false at every launch.
    bool isNightPeriod() const { return m_isNightPeriod; }
    void setIsNightPeriod(bool value);
    bool autoDarkIsNight() const { return m_autoDarkIsNight; }
    void setAutoDarkIsNight(bool value);

    // App rules
    void addAppRule(const QString &process, const QString &mode);
    void removeAppRule(int index);

    // Resets
    void resetAllSettings();
    void resetFilterDefaults();
    void resetFocusDefaults();
    void resetRelaxDefaults();

    // Break password (only a salted digest is stored)
    void setRelaxPassword(const QString &password);
    bool verifyRelaxPassword(const QString &candidate) const;
    void clearRelaxPassword();
    bool hasRelaxPassword() const { return !m_relaxPasswordHash.isEmpty(); }
    static QString relaxPasswordDigest(const QString &password);

    // Screen-time keys kept in the same store. The counter getters return the stored values of the usage day,
    // whichever day that is; the "today" figures below read 0 once that day is over.
    QString usageDayKey() const { return m_usageDayKey; }
    QString exerciseDayKey() const { return m_exerciseDayKey; }
    QString usageHistoryJson() const { return QString::fromUtf8(m_usageHistory.toJson()); }
    bool usageBackfilled() const { return m_usageBackfilled; }
    // The import of earlier usage: the one-time estimate is marked before it runs, so it is tried once whatever
    // it yields; imported days join the history (days tracked here win), with the stamp of the snapshot read.
    void markUsageBackfilled();
    QString usageSnapshotStamp() const;
    void mergeImportedUsage(const QList<UsageDayRecord> &records, const QString &snapshotStamp = QString());
    GLAREWELL_USAGE_COUNTERS(GW_COUNTER_GETTER)

    // Screen-time tracking. Each operation that changes counters reaches the disk before it returns, so a
    // crash loses at most the tick in progress.
    void recordActiveTick(int seconds);
    void recordIdleBreak();
    void completeExercise();
    // The guided exercises, in catalogue order; the same list on every call.
    static QList<ExerciseInfo> exercises() { return ExerciseInfo::catalogue(); }
    void archiveCurrentDay();

    // Today's figures; all 0 while the counters still belong to an earlier day (left idle over midnight).
    int todayScreenMinutes() const;
    int nightScreenMinutes() const;
    int longestSessionMinutes() const;
    int screenSessionsOver20() const;
    int screenBreaksAfter20() const;
    int exercisesCompletedToday() const;
    QString formattedScreenTime() const;

    // Usage history and eye health score.
    const UsageHistory &usageHistory() const { return m_usageHistory; }
    int trackedUsageDays() const { return m_usageHistory.size(); }
    // How many of them were estimated from system records.
    int estimatedUsageDays() const;
    int healthScoreWindowDays() const;
    UsageWindowStats usageWindow(int days) const;
    int healthScore() const;
    QString healthStatus() const;
    QList<int> dailyHealthScores(int days) const;
    QList<int> dailyScreenMinutes(int days) const;
    QList<bool> dailyEstimated(int days) const;
    void loadUsageHistory();
    void saveUsageHistory();

    // Writes one value into the store, nothing else. Every store write goes through here (tests record them).
    virtual void saveValue(const QString &key, const QVariant &value);

    Clock &clock() const { return *m_clock; }
    QSettings &settings() { return m_settings; }

signals:
    // What one change touched; emitted before stateChanged().
    void changed(const PrefKeys &keys);
    void stateChanged();

private:
    void load();
    void loadPreferences();
    void loadModeName();
    void loadScreenTimeKeys();
    void rollOverDayIfNeeded();
    void rollOverUsageDay(const QString &todayKey);
    void archiveUsageDay();
    bool usageDayIsToday() const;
    void flushStore();
    // Removes values that QSettings could not decode without harm before anything is read from the store.
    void screenStoreFile();
    bool keepUnreadableHistoryAside();
    void restoreDefaults();
    QString modeNameForColor(const QColor &color) const;

    AppState(QSettings *store, bool owned, Clock *clock, const UsageBackfill &backfill, QObject *parent);
    template <typename T> bool assignPreference(T &member, const T &value, Pref::Key key);
    // Tells the subscribers, now or when the batch ends.
    void notify(const PrefKeys &keys);
    void endBatch();

    std::unique_ptr<QSettings> m_ownedSettings;
    QSettings &m_settings;
    Clock *m_clock;
    UsageBackfill m_backfill;

    GLAREWELL_PREFERENCES(GW_PREFERENCE_MEMBER)
    QString m_currentModeName = QStringLiteral("Custom");

    bool m_isNightPeriod = false;
    bool m_autoDarkIsNight = false;

    QString m_usageDayKey;
    QString m_exerciseDayKey;
    UsageHistory m_usageHistory;
    QByteArray m_unreadableHistory; // the stored history text when it did not parse, until it is kept aside
    bool m_usageBackfilled = false;
    GLAREWELL_DAY_COUNTERS(GW_COUNTER_MEMBER)

    int m_batchDepth = 0;
    PrefKeys m_pendingKeys;
};
