/*
 * Checks AppState's reset operations against the preference catalog, whose entries supply a key, a
 * setter, a getter, a sample value and a default. setEverySample moves each settable preference
 * off its default, a reset runs, and each key is compared with what it should then hold. Partial
 * resets are table-driven: each row pairs a reset lambda with the exact ordered key list it must
 * write, captured by the recording state after clearWrites. The full-reset tests seed the store
 * through TempStore::open before any state is built, then reopen it afterwards to see what reached
 * disk.
 */
#include "PreferenceCatalog.h"
#include "RecordingAppState.h"
#include "TempStore.h"
#include "state/AppState.h"
#include "state/Clock.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

namespace {

using Reset = std::function<void(AppState &)>;

// Fixed moment for the ManualClock; its date equals the seeded usageDayKey and exerciseDayKey, so
// the state keeps the seeded day counters as today's, which the checks against 100 and 107 rely
// on.
const QDateTime kNow(QDate(2026, 3, 14), QTime(10, 0));
// One archived day; the full reset must leave it as stored, and it is compared as parsed JSON so
// spacing and key order do not matter.
const QString kHistory = QStringLiteral(R"([{"b":1,"c":3,"d":"2026-03-13","i":false,"l":1200,"n":0,"o":1,"s":3600}])");

// Moves every preference away from its default.
void setEverySample(AppState &state)
{
    for (const PreferenceEntry &entry : preferenceCatalog()) {
        // Entries with an empty set are skipped, since calling an empty std::function throws
        // std::bad_function_call.
        if (entry.set) {
            entry.set(state, entry.sampleValue);
        }
    }
}

// Turns ASCII literals into a QStringList so the key lists in the data rows stay short.
QStringList keys(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *name : names) {
        list.append(QString::fromLatin1(name));
    }
    return list;
}

// Seeded with 100 + index in the full-reset test, so todayScreenSeconds is 100,
// longestSessionSeconds 103 and exercisesCompletedToday 107, the values checked after the reset.
const QStringList kDayCounters =
    keys({"todayScreenSeconds", "nightScreenSeconds", "currentSessionSeconds", "longestSessionSeconds",
          "sessionsOver20", "breaksAfter20", "todaySessionCount", "exercisesCompletedToday"});

} // namespace

// Registers the std::function type with Qt's meta-type system, which addColumn and QFETCH need to
// carry it in a data row.
Q_DECLARE_METATYPE(Reset)

class TestSettingsReset : public QObject {
    Q_OBJECT

private slots:
    // Each partial reset writes exactly its keys, in its order, with their defaults, signals once, and leaves
    // every other preference (including the ones a user might expect it to touch) where it was.
    void partialReset_data()
    {
        QTest::addColumn<Reset>("reset");
        QTest::addColumn<QStringList>("written");

        // writtenKeys is compared as a list, so each row's order must match the order the reset
        // writes in, not just the same set of keys.
        QTest::newRow("filter") << Reset([](AppState &s) { s.resetFilterDefaults(); })
                                << keys({"currentModeName", "filterIntensity", "dimmingStrength",
                                         "breakReminderEnabled", "autoPauseEnabled", "selectedFilterColor"});
        QTest::newRow("focus") << Reset([](AppState &s) { s.resetFocusDefaults(); })
                               << keys({"focusMode", "focusTransparencyPercent", "focusColor", "focusHeightPixels"});
        QTest::newRow("relax") << Reset([](AppState &s) { s.resetRelaxDefaults(); })
                               << keys({"relaxEyesReminderEnabled", "relaxIntervalMinutes",
                                        "relaxDurationSeconds",     "relaxFullScreenEnabled",
                                        "relaxLockScreenEnabled",   "relaxKeepScreenOnEnabled",
                                        "relaxAllowResumeEnabled",  "pomodoroEnabled",
                                        "pomodoroWorkMinutes",      "pomodoroRestMinutes",
                                        "relaxTransparencyPercent", "relaxFadeEnabled",
                                        "relaxLockAtEnd",           "relaxPasswordEnabled",
                                        "relaxPasswordHash",        "relaxDelayLimit",
                                        "relaxPauseOnIdleMinutes",  "relaxAlertSoundPath",
                                        "relaxMusicPath",           "relaxWallpaperPath",
                                        "relaxNotificationMode",    "relaxRandomWallpaperEnabled",
                                        "relaxWallpaperFolder"});
    }

    void partialReset()
    {
        QFETCH(Reset, reset);
        QFETCH(QStringList, written);
        // Declared outside the inner block so the store outlives the RecordingAppState and the
        // reloaded AppState reads what it left.
        TempStore store;
        {
            RecordingAppState state;
            setEverySample(state);
            // Confirms the sample values took effect; the full-reset test expects "Reading" as the
            // default, so a reset that writes the mode name is visible.
            QCOMPARE(state.currentModeName(), QStringLiteral("Sleep"));
            // Drops the writes made by setEverySample, so writtenKeys afterwards holds only the
            // reset's own writes.
            state.clearWrites();
            QSignalSpy changed(&state, &AppState::stateChanged);
            reset(state);
            // One signal for the whole reset; a reset that signalled per key would give a count
            // equal to the number of written keys.
            QCOMPARE(changed.count(), 1);
            QCOMPARE(state.writtenKeys(), written);
            for (const StoreWrite &write : state.writes()) {
                // Each recorded write is checked against its catalog default, so a reset that
                // writes a key with any other value fails here.
                QCOMPARE(write.value, preferenceEntry(write.key).defaultValue);
            }
        }
        // What the reset wrote and what it left alone both survive a restart.
        AppState reloaded;
        for (const PreferenceEntry &entry : preferenceCatalog()) {
            // Written keys must reload as defaults and every other key as its sample value;
            // qPrintable(entry.key) names the key that differs.
            const QVariant expected = written.contains(entry.key) ? entry.defaultValue : entry.sampleValue;
            QVERIFY2(entry.get(reloaded) == expected, qPrintable(entry.key));
        }
    }

    void resetAllKeepsScreenTimeAndDropsEverythingElse()
    {
        TempStore store;
        ManualClock clock(kNow);
        {
            // Seeded and closed in its own block before the state exists, so the state loads these
            // values at construction.
            const auto seed = TempStore::open();
            seed->setValue(QStringLiteral("usageHistory"), kHistory);
            seed->setValue(QStringLiteral("usageBackfilled"), true);
            seed->setValue(QStringLiteral("usageDayKey"), QStringLiteral("2026-03-14"));
            seed->setValue(QStringLiteral("exerciseDayKey"), QStringLiteral("2026-03-14"));
            for (int i = 0; i < kDayCounters.size(); ++i) {
                seed->setValue(kDayCounters.at(i), 100 + i);
            }
            // Neither this stamp nor the cloud tokens below may survive the reset; both are
            // checked afterwards.
            seed->setValue(QStringLiteral("usageSnapshotStamp"), QStringLiteral("4096:1700000000"));
            seed->setValue(QStringLiteral("cloud/accessToken"), QStringLiteral("token"));
            seed->setValue(QStringLiteral("cloud/refreshToken"), QStringLiteral("refresh"));
        }
        {
            RecordingAppState state(&clock);
            setEverySample(state);
            state.setIsNightPeriod(true);
            QSignalSpy changed(&state, &AppState::stateChanged);
            state.resetAllSettings();
            QCOMPARE(changed.count(), 1);

            for (const PreferenceEntry &entry : preferenceCatalog()) {
                QVERIFY2(entry.get(state) == entry.defaultValue, qPrintable(entry.key));
                // A key must read its default and also be absent from settings, so the reset has
                // to remove keys rather than write defaults over them.
                QVERIFY2(!state.settings().contains(entry.key), qPrintable(entry.key));
            }
            QCOMPARE(state.currentModeName(), QStringLiteral("Reading"));
            QCOMPARE(state.usageDayKey(), QStringLiteral("2026-03-14"));
            QCOMPARE(state.exerciseDayKey(), QStringLiteral("2026-03-14"));
            QCOMPARE(state.usageBackfilled(), true);
            QCOMPARE(state.todayScreenSeconds(), 100);
            QCOMPARE(state.exercisesCompletedToday(), 107);
            // No group remains, so the seeded cloud tokens are already gone while the state is
            // still alive.
            QVERIFY(state.settings().childGroups().isEmpty());
            QVERIFY(!state.settings().contains(QStringLiteral("usageSnapshotStamp")));
        }
        // Reopened after the state is destroyed, to check what actually reached the store file.
        const auto after = TempStore::open();
        QCOMPARE(QJsonDocument::fromJson(after->value(QStringLiteral("usageHistory")).toString().toUtf8()),
                 QJsonDocument::fromJson(kHistory.toUtf8()));
        QCOMPARE(after->value(QStringLiteral("usageBackfilled")).toBool(), true);
        QCOMPARE(after->value(QStringLiteral("usageDayKey")).toString(), QStringLiteral("2026-03-14"));
        QCOMPARE(after->value(QStringLiteral("exerciseDayKey")).toString(), QStringLiteral("2026-03-14"));
        for (int i = 0; i < kDayCounters.size(); ++i) {
            QCOMPARE(after->value(kDayCounters.at(i)).toInt(), 100 + i);
        }
        QVERIFY(!after->contains(QStringLiteral("cloud/accessToken")));
        QVERIFY(!after->contains(QStringLiteral("cloud/refreshToken")));

        AppState reloaded(nullptr, &clock);
        for (const PreferenceEntry &entry : preferenceCatalog()) {
            QVERIFY2(entry.get(reloaded) == entry.defaultValue, qPrintable(entry.key));
        }
        // The fourth day counter, 100 + 3, survives a restart after the reset.
        QCOMPARE(reloaded.longestSessionSeconds(), 103);
    }

    // Signed out or not, a reset keeps the installation's identity to the account: a new device id would leave
    // a ghost device behind, and commands queued for the old id would never run.
    void resetAllKeepsTheDeviceIdAndTheNewestManifest()
    {
        TempStore store;
        ManualClock clock(kNow);
        {
            const auto seed = TempStore::open();
            // Seeded directly; no preference is changed here, so only the cloud and manifest keys
            // are in play.
            seed->setValue(QStringLiteral("cloud/deviceId"), QStringLiteral("0f0e0d0c-0000-4000-8000-000000000001"));
            seed->setValue(QStringLiteral("cloud/firstReportDay"), QStringLiteral("2026-03-02"));
            seed->setValue(QStringLiteral("cloud/settingsBase"), QStringLiteral("{}"));
            seed->setValue(QStringLiteral("cloud/email"), QStringLiteral("ada@example.com"));
            seed->setValue(QStringLiteral("updateManifestPublished"), QStringLiteral("2026-12-01T09:00:00.000Z"));
        }
        {
            AppState state(nullptr, &clock);
            state.resetAllSettings();
        }
        const auto after = TempStore::open();
        after->beginGroup(QStringLiteral("cloud"));
        // Exactly these two keys may remain in the group: settingsBase and email must be gone.
        QCOMPARE(after->childKeys(), (QStringList{QStringLiteral("deviceId"), QStringLiteral("firstReportDay")}));
        QCOMPARE(after->value(QStringLiteral("deviceId")).toString(),
                 QStringLiteral("0f0e0d0c-0000-4000-8000-000000000001"));
        QCOMPARE(after->value(QStringLiteral("firstReportDay")).toString(), QStringLiteral("2026-03-02"));
        after->endGroup();
        // Nor may a reset let an older update manifest in again.
        QCOMPARE(after->value(QStringLiteral("updateManifestPublished")).toString(),
                 QStringLiteral("2026-12-01T09:00:00.000Z"));
    }
};

// Runs the tests under a QCoreApplication; the moc include is needed because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(TestSettingsReset)
#include "tst_settingsreset.moc"
