/*
 * Tests AppState against the preference catalog: each catalogued key has a getter and a default on
 * a fresh store, and where it has a setter it round-trips through the store. Every test opens a
 * TempStore first, so the AppState objects built afterwards load from and save to that store, and
 * a later AppState reads what an earlier one wrote. RecordingAppState records the keys and values
 * written, which lets the tests check both that a setter writes and that an unchanged or
 * limited-to-current value writes nothing. Further tests cover limits on numeric and text values,
 * runtime-only night flags, and the app rule list.
 */
#include "PreferenceCatalog.h"
#include "RecordingAppState.h"
#include "TempStore.h"
#include "state/AppState.h"

#include <QSignalSpy>
#include <QtTest>
#include <limits>

namespace {

// Intensity, dimming and colour name the mode as well, so they write the mode name before their own key.
QStringList expectedWrites(const QString &key)
{
    // Built once on first call and shared by every row.
    static const QStringList namingKeys = {QStringLiteral("filterIntensity"), QStringLiteral("dimmingStrength"),
                                           QStringLiteral("selectedFilterColor")};
    // Example: filterIntensity gives {currentModeName, filterIntensity}, while focusMode gives
    // just {focusMode}.
    if (namingKeys.contains(key)) {
        return {QStringLiteral("currentModeName"), key};
    }
    return {key};
}

// Builds one app rule in the map form AppState keeps and writes, with process and mode keys.
QVariantMap rule(const QString &process, const QString &mode)
{
    return {{QStringLiteral("process"), process}, {QStringLiteral("mode"), mode}};
}

} // namespace

class TestAppState : public QObject {
    Q_OBJECT

private slots:
    void freshStoreYieldsDefaults()
    {
        TempStore store;
        AppState state;
        QCOMPARE(state.currentModeName(), QStringLiteral("Reading"));
        QCOMPARE(state.startWithWindows(), true);
        QCOMPARE(state.protectionEnabled(), false);
        QCOMPARE(state.filterIntensity(), 52);
        QCOMPARE(state.focusColor(), QColor(0, 0, 0));
        QCOMPARE(state.exerciseReminderTime(), QTime(9, 0));
    }

    void tableDeclaresEveryKeyInLoadOrder()
    {
        QStringList catalogued;
        for (const PreferenceEntry &entry : preferenceCatalog()) {
            catalogued.append(entry.key);
        }
        // The declared keys plus currentModeName make 84, so a new catalog entry changes this
        // count.
        QCOMPARE(catalogued.size(), 84);
        // The mode name is derived after the table has been read, so it closes the list.
        QCOMPARE(declaredPreferenceKeys() + QStringList{QStringLiteral("currentModeName")}, catalogued);
    }

    void freshStoreYieldsDefault_data()
    {
        QTest::addColumn<QString>("key");
        for (const PreferenceEntry &entry : preferenceCatalog()) {
            // One row per catalogued key, named by the key, so a failure names the preference.
            QTest::newRow(qPrintable(entry.key)) << entry.key;
        }
    }

    void freshStoreYieldsDefault()
    {
        QFETCH(QString, key);
        const PreferenceEntry entry = preferenceEntry(key);
        // A catalogued key must have a getter; the check stops the row before an empty one is
        // called.
        QVERIFY(entry.get);
        TempStore store;
        AppState state;
        QCOMPARE(entry.get(state), entry.defaultValue);
        // Loading a fresh store writes no preference, not even the derived mode name.
        QVERIFY(!state.settings().contains(key));
    }

    // Each setter stores its value under its key, signals once, and a later start reads it back; setting the
    // same value again and then the default round-trips the default through the store as well.
    void setterRoundTrip_data()
    {
        QTest::addColumn<QString>("key");
        for (const PreferenceEntry &entry : preferenceCatalog()) {
            // Only entries with a setter get a row.
            if (entry.set) {
                QTest::newRow(qPrintable(entry.key)) << entry.key;
            }
        }
    }

    void setterRoundTrip()
    {
        QFETCH(QString, key);
        const PreferenceEntry entry = preferenceEntry(key);
        TempStore store;
        {
            RecordingAppState state;
            QSignalSpy changed(&state, &AppState::stateChanged);
            // The sample value has to differ from the default, or the setter would see no change
            // and the count of one would fail.
            entry.set(state, entry.sampleValue);
            QCOMPARE(changed.count(), 1);
            QCOMPARE(state.writtenKeys(), expectedWrites(key));
            QCOMPARE(state.lastWritten(key), entry.sampleValue);
            QCOMPARE(entry.get(state), entry.sampleValue);

            // Clearing the record isolates the second call, whose equal value must neither signal
            // nor write.
            state.clearWrites();
            entry.set(state, entry.sampleValue);
            QCOMPARE(changed.count(), 1);
            QVERIFY(state.writes().isEmpty());
        }
        {
            // A new RecordingAppState on the same TempStore loads the sample written by the first,
            // so the value reached the store and not just memory.
            RecordingAppState state;
            QCOMPARE(entry.get(state), entry.sampleValue);
            // The default is written back as a value, which lastWritten sees; the plain AppState
            // after this block must then read the default too.
            entry.set(state, entry.defaultValue);
            QCOMPARE(state.lastWritten(key), entry.defaultValue);
        }
        AppState reloaded;
        QCOMPARE(entry.get(reloaded), entry.defaultValue);
    }

    void limitAppliedBeforeCompare_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QVariant>("expected");

        // Each row gives a key, an input and the value that must be kept once the limit is
        // applied; the row goes through entry.set, so the catalog picks the setter.
        const auto row = [](const char *name, const char *key, const QVariant &input, const QVariant &expected) {
            QTest::newRow(name) << QString::fromLatin1(key) << input << expected;
        };
        // Pomodoro work minutes are held to 1..180 and rest minutes to 1..60, e.g. 500 becomes 180
        // and -4 becomes 1; percents and the delay and idle limits are held between 0 and their
        // maximum.
        row("pomodoro work 0", "pomodoroWorkMinutes", 0, 1);
        row("pomodoro work 500", "pomodoroWorkMinutes", 500, 180);
        row("pomodoro work 180", "pomodoroWorkMinutes", 180, 180);
        row("pomodoro work 45 unchanged", "pomodoroWorkMinutes", 45, 45);
        row("pomodoro rest -4", "pomodoroRestMinutes", -4, 1);
        row("pomodoro rest 61", "pomodoroRestMinutes", 61, 60);
        row("relax transparency -1", "relaxTransparencyPercent", -1, 0);
        row("relax transparency 101", "relaxTransparencyPercent", 101, 100);
        row("delay limit -3", "relaxDelayLimit", -3, 0);
        row("delay limit 11", "relaxDelayLimit", 11, 10);
        row("pause on idle -1", "relaxPauseOnIdleMinutes", -1, 0);
        row("pause on idle 121", "relaxPauseOnIdleMinutes", 121, 120);
        row("focus transparency 140", "focusTransparencyPercent", 140, 100);
        row("focus transparency -9", "focusTransparencyPercent", -9, 0);
        // Focus height is held to 50..2000; int min still lands on 50, and int max for dimming on
        // 100, so extreme inputs must clamp without wrapping.
        row("focus height 10", "focusHeightPixels", 10, 50);
        row("focus height 5000", "focusHeightPixels", 5000, 2000);
        row("focus height int min", "focusHeightPixels", std::numeric_limits<int>::min(), 50);
        row("intensity 150", "filterIntensity", 150, 100);
        row("intensity -5", "filterIntensity", -5, 0);
        row("dimming 101", "dimmingStrength", 101, 100);
        row("dimming int max", "dimmingStrength", std::numeric_limits<int>::max(), 100);
        // Of these rows only the exact lower-case text blur survives; other case, padding, empty
        // or other text all become read.
        row("focus mode blur", "focusMode", QStringLiteral("blur"), QStringLiteral("blur"));
        row("focus mode Blur", "focusMode", QStringLiteral("Blur"), QStringLiteral("read"));
        row("focus mode BLUR", "focusMode", QStringLiteral("BLUR"), QStringLiteral("read"));
        row("focus mode padded blur", "focusMode", QStringLiteral(" blur"), QStringLiteral("read"));
        row("focus mode empty", "focusMode", QString(), QStringLiteral("read"));
        row("focus mode other text", "focusMode", QStringLiteral("zoom"), QStringLiteral("read"));
        // No limit: these are stored as given.
        row("relax interval 0", "relaxIntervalMinutes", 0, 0);
        row("relax interval -5", "relaxIntervalMinutes", -5, -5);
        row("relax duration 100000", "relaxDurationSeconds", 100000, 100000);
        row("day intensity 250", "dayFilterIntensity", 250, 250);
        row("night dimming -20", "nightDimmingStrength", -20, -20);
        row("toolbar offset -40", "magicToolbarOffset", -40, -40);
        row("mini transparency 150", "miniFloatingTransparencyPercent", 150, 150);
        row("placement free text", "magicToolbarPlacement", QStringLiteral("Nowhere"), QStringLiteral("Nowhere"));
    }

    void limitAppliedBeforeCompare()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, input);
        QFETCH(QVariant, expected);
        const PreferenceEntry entry = preferenceEntry(key);
        QVERIFY(entry.set);
        TempStore store;
        {
            RecordingAppState state;
            QSignalSpy changed(&state, &AppState::stateChanged);
            entry.set(state, input);
            QCOMPARE(entry.get(state), expected);
            // A value that the limit turns into the current one is no change at all.
            const bool changes = expected != entry.defaultValue;
            QCOMPARE(changed.count(), changes ? 1 : 0);
            QCOMPARE(state.writtenKeys(), changes ? expectedWrites(key) : QStringList());
            if (changes) {
                QCOMPARE(state.lastWritten(key), expected);
            }
        }
        // The reload reads expected either way: the written value when it differs, or the
        // untouched default when it equals it.
        AppState reloaded;
        QCOMPARE(entry.get(reloaded), expected);
    }

    void limitedValueEqualToCurrentCausesNothing()
    {
        TempStore store;
        RecordingAppState state;
        // Each value is first moved to its limit, so the out-of-range calls below land on the
        // current value: 500 to 180, 10 to 50 and -5 to 0.
        state.setPomodoroWorkMinutes(180);
        state.setFocusHeightPixels(50);
        state.setFilterIntensity(0);
        state.clearWrites();
        QSignalSpy changed(&state, &AppState::stateChanged);
        state.setPomodoroWorkMinutes(500);
        state.setFocusHeightPixels(10);
        state.setFilterIntensity(-5);
        QCOMPARE(changed.count(), 0);
        QVERIFY(state.writes().isEmpty());
    }

    void runtimeFlagSignalsButIsNeverStored_data()
    {
        QTest::addColumn<int>("flag");
        QTest::newRow("isNightPeriod") << 0;
        QTest::newRow("autoDarkIsNight") << 1;
    }

    void runtimeFlagSignalsButIsNeverStored()
    {
        QFETCH(int, flag);
        // Row 0 drives isNightPeriod and row 1 autoDarkIsNight through the same lambdas, so one
        // body checks both flags.
        const auto set = [flag](AppState &s, bool value) {
            flag == 0 ? s.setIsNightPeriod(value) : s.setAutoDarkIsNight(value);
        };
        const auto get = [flag](const AppState &s) { return flag == 0 ? s.isNightPeriod() : s.autoDarkIsNight(); };
        TempStore store;
        {
            RecordingAppState state;
            QCOMPARE(get(state), false);
            QSignalSpy changed(&state, &AppState::stateChanged);
            set(state, true);
            QCOMPARE(get(state), true);
            QCOMPARE(changed.count(), 1);
            set(state, true);
            QCOMPARE(changed.count(), 1);
            set(state, false);
            // Each real flip signals, in both directions; only the repeated true was silent.
            QCOMPARE(changed.count(), 2);
            set(state, true);
            QCOMPARE(changed.count(), 3);
            // None of the four calls wrote, so the flag lives only in memory.
            QVERIFY(state.writes().isEmpty());
        }
        // A restart on the same store therefore starts false again.
        AppState restarted;
        QCOMPARE(get(restarted), false);
    }

    void addAppRuleLowerCasesProcessAndKeepsDuplicates()
    {
        TempStore store;
        const QVariantList expected = {
            rule(QStringLiteral("notepad.exe"), QStringLiteral("Reading")),
            rule(QStringLiteral("notepad.exe"), QStringLiteral("Reading")),
            rule(QStringLiteral(" äpfel.exe "), QStringLiteral(" sLeep ")),
        };
        {
            RecordingAppState state;
            QSignalSpy changed(&state, &AppState::stateChanged);
            // The process name is lower-cased, the upper-case Ä included, while the mode text is
            // kept as given; the identical second rule is appended, not merged.
            state.addAppRule(QStringLiteral("NOTEPAD.EXE"), QStringLiteral("Reading"));
            state.addAppRule(QStringLiteral("NOTEPAD.EXE"), QStringLiteral("Reading"));
            // Neither trimmed nor validated; the mode keeps its case.
            state.addAppRule(QStringLiteral(" ÄPFEL.exe "), QStringLiteral(" sLeep "));
            QCOMPARE(changed.count(), 3);
            // Each add writes the whole appRules list once, so three adds give three writes of the
            // same key.
            QCOMPARE(state.writtenKeys(), QStringList(3, QStringLiteral("appRules")));
            QCOMPARE(state.appRules(), expected);
            QCOMPARE(state.lastWritten(QStringLiteral("appRules")), QVariant(expected));
        }
        AppState reloaded;
        QCOMPARE(reloaded.appRules(), expected);
    }

    void removeAppRule_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("remaining");
        const QStringList all = {QStringLiteral("a.exe"), QStringLiteral("b.exe"), QStringLiteral("c.exe")};
        QTest::newRow("first") << 0 << QStringList{QStringLiteral("b.exe"), QStringLiteral("c.exe")};
        QTest::newRow("middle") << 1 << QStringList{QStringLiteral("a.exe"), QStringLiteral("c.exe")};
        QTest::newRow("last") << 2 << QStringList{QStringLiteral("a.exe"), QStringLiteral("b.exe")};
        // Any index outside 0..2, int min and max included, leaves all three rules with no signal
        // and no write.
        QTest::newRow("one past the end") << 3 << all;
        QTest::newRow("negative") << -1 << all;
        QTest::newRow("int min") << std::numeric_limits<int>::min() << all;
        QTest::newRow("int max") << std::numeric_limits<int>::max() << all;
    }

    void removeAppRule()
    {
        QFETCH(int, index);
        QFETCH(QStringList, remaining);
        TempStore store;
        {
            RecordingAppState state;
            for (const char *process : {"a.exe", "b.exe", "c.exe"}) {
                state.addAppRule(QString::fromLatin1(process), QStringLiteral("pause"));
            }
            state.clearWrites();
            QSignalSpy changed(&state, &AppState::stateChanged);
            state.removeAppRule(index);
            // Two survivors mean a rule was removed; three mean the index was ignored.
            const bool removed = remaining.size() == 2;
            QCOMPARE(changed.count(), removed ? 1 : 0);
            QCOMPARE(state.writtenKeys(), removed ? QStringList{QStringLiteral("appRules")} : QStringList());
        }
        AppState reloaded;
        QStringList processes;
        // The rules are read from a fresh AppState, so the check covers what reached the store.
        for (const QVariant &element : reloaded.appRules()) {
            processes.append(element.toMap().value(QStringLiteral("process")).toString());
        }
        QCOMPARE(processes, remaining);
    }

    void setAppRulesComparesElementByElement()
    {
        TempStore store;
        RecordingAppState state;
        const QVariantList rules = {rule(QStringLiteral("a.exe"), QStringLiteral("Movie")),
                                    rule(QStringLiteral("b.exe"), QStringLiteral("pause"))};
        QSignalSpy changed(&state, &AppState::stateChanged);
        state.setAppRules(rules);
        QCOMPARE(changed.count(), 1);

        // An equal list built separately is no change.
        state.setAppRules({rule(QStringLiteral("a.exe"), QStringLiteral("Movie")),
                           rule(QStringLiteral("b.exe"), QStringLiteral("pause"))});
        QCOMPARE(changed.count(), 1);

        // The same rules in another order, or one element differing, are a change.
        state.setAppRules({rules.at(1), rules.at(0)});
        QCOMPARE(changed.count(), 2);
        state.setAppRules({rules.at(1), rule(QStringLiteral("a.exe"), QStringLiteral("Work"))});
        QCOMPARE(changed.count(), 3);
        // Three writes for the three real changes; the equal list wrote nothing.
        QCOMPARE(state.writtenKeys(), QStringList(3, QStringLiteral("appRules")));
    }
};

QTEST_GUILESS_MAIN(TestAppState)
#include "tst_appstate.moc"
