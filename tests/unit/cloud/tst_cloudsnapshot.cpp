/*
 * Checks how CloudSettingsSnapshot turns an AppState into a JSON object of ten settings and writes
 * such an object back. take() reads the ten values, and apply() converts each member's JSON type
 * into the setting's type before writing it. apply() emits one stateChanged and one changed signal
 * per call when something differs, and emits nothing when nothing differs. RecordingAppState
 * records which preference keys were written and in what order, so cases can check that only the
 * members that changed were written. Each case creates a TempStore before any state and keeps it
 * alive longer than the state, so written values persist within the case.
 */
#include "PreferenceCatalog.h"
#include "RecordingAppState.h"
#include "TempStore.h"
#include "cloud/CloudSettingsSnapshot.h"
#include "state/AppState.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The values a freshly constructed AppState yields. intensityIsRoundedAndClamped treats 52 as "no
// change", and fullSnapshotIsOneChange uses this object to send eight members back to their
// defaults.
QJsonObject defaultSnapshot()
{
    return {
        {QStringLiteral("is_protection_enabled"), false},
        {QStringLiteral("intensity"), 52},
        {QStringLiteral("is_break_reminder_enabled"), false},
        {QStringLiteral("is_auto_pause_enabled"), false},
        {QStringLiteral("is_relax_eyes_reminder_enabled"), true},
        {QStringLiteral("relax_eyes_interval_minutes"), 30},
        {QStringLiteral("relax_eyes_duration_seconds"), 60},
        {QStringLiteral("is_relax_eyes_fullscreen_enabled"), false},
        {QStringLiteral("is_relax_eyes_keep_screen_on_enabled"), false},
        {QStringLiteral("is_focus_mode_enabled"), false},
    };
}

// A snapshot in which every member differs from the defaults.
QJsonObject remoteSnapshot()
{
    // Each boolean is flipped and each number differs from defaultSnapshot(), so applying this
    // object to a default state changes all ten members.
    return {
        {QStringLiteral("is_protection_enabled"), true},
        {QStringLiteral("intensity"), 80},
        {QStringLiteral("is_break_reminder_enabled"), true},
        {QStringLiteral("is_auto_pause_enabled"), true},
        {QStringLiteral("is_relax_eyes_reminder_enabled"), false},
        {QStringLiteral("relax_eyes_interval_minutes"), 45},
        {QStringLiteral("relax_eyes_duration_seconds"), 120},
        {QStringLiteral("is_relax_eyes_fullscreen_enabled"), true},
        {QStringLiteral("is_relax_eyes_keep_screen_on_enabled"), true},
        {QStringLiteral("is_focus_mode_enabled"), true},
    };
}

} // namespace

class TestCloudSnapshot : public QObject {
    Q_OBJECT

private slots:
    void snapshotCarriesTheTenSettings()
    {
        TempStore store;
        AppState state;
        // A default state must produce exactly the ten default members, with no extra keys.
        QCOMPARE(CloudSettingsSnapshot::take(state), defaultSnapshot());

        state.setProtectionEnabled(true);
        state.setFilterIntensity(80);
        state.setBreakReminderEnabled(true);
        state.setAutoPauseEnabled(true);
        state.setRelaxEyesReminderEnabled(false);
        state.setRelaxIntervalMinutes(45);
        state.setRelaxDurationSeconds(120);
        state.setRelaxFullScreenEnabled(true);
        state.setRelaxKeepScreenOnEnabled(true);
        state.setFocusEnabled(true);
        // Settings outside the snapshot leave it alone.
        state.setDimmingStrength(3);
        state.setSelectedFilterColor(QColor(0, 0, 0));
        state.setRelaxLockScreenEnabled(true);
        state.setRelaxPassword(QStringLiteral("pw"));
        // The ten setters above use remoteSnapshot()'s values, so take() must now equal it even
        // though the four settings outside the snapshot were also changed.
        QCOMPARE(CloudSettingsSnapshot::take(state), remoteSnapshot());
    }

    void appliedMemberReachesItsSetting_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");
        // The JSON member name doubles as the row tag. The second column is the preference key
        // that member must reach.
        const auto row = [](const char *member, const char *key, const QVariant &expected) {
            QTest::newRow(member) << QString::fromLatin1(member) << QString::fromLatin1(key) << expected;
        };
        row("is_protection_enabled", "protectionEnabled", true);
        row("intensity", "filterIntensity", 80);
        row("is_break_reminder_enabled", "breakReminderEnabled", true);
        row("is_auto_pause_enabled", "autoPauseEnabled", true);
        row("is_relax_eyes_reminder_enabled", "relaxEyesReminderEnabled", false);
        row("relax_eyes_interval_minutes", "relaxIntervalMinutes", 45);
        row("relax_eyes_duration_seconds", "relaxDurationSeconds", 120);
        row("is_relax_eyes_fullscreen_enabled", "relaxFullScreenEnabled", true);
        row("is_relax_eyes_keep_screen_on_enabled", "relaxKeepScreenOnEnabled", true);
        row("is_focus_mode_enabled", "focusEnabled", true);
    }

    // One member changes its own setting through the setter contract and nothing else.
    void appliedMemberReachesItsSetting()
    {
        QFETCH(QString, member);
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        TempStore store;
        RecordingAppState state;
        QSignalSpy changed(&state, &AppState::stateChanged);
        // Only one member is applied, with its value taken from remoteSnapshot(), so every other
        // setting should stay at its default.
        CloudSettingsSnapshot::apply(state, {{member, remoteSnapshot().value(member)}});
        QCOMPARE(changed.count(), 1);
        const bool names = key == QLatin1String("filterIntensity");
        // Changing the intensity also writes currentModeName, and it is written before
        // filterIntensity, the same order fullSnapshotIsOneChange expects.
        const QStringList written = names ? QStringList{QStringLiteral("currentModeName"), key} : QStringList{key};
        QCOMPARE(state.writtenKeys(), written);
        // Walks the whole preference catalog. Only the target key may differ from its default,
        // except currentModeName, which the intensity row is allowed to change.
        for (const PreferenceEntry &entry : preferenceCatalog()) {
            if (entry.key == key) {
                QCOMPARE(entry.get(state), expected);
            } else if (!(names && entry.key == QLatin1String("currentModeName"))) {
                QVERIFY2(entry.get(state) == entry.defaultValue, qPrintable(entry.key));
            }
        }
    }

    void booleanInterpretation_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("true") << QJsonValue(true) << true;
        QTest::newRow("false") << QJsonValue(false) << false;
        // Numbers count only when they are whole and within the 32-bit int range. Any such nonzero
        // value is true, for example -1 or 2.0. Fractions such as 1.5 and values just past the
        // range such as 2147483648.0 are false.
        QTest::newRow("1") << QJsonValue(1) << true;
        QTest::newRow("0") << QJsonValue(0) << false;
        QTest::newRow("-1") << QJsonValue(-1) << true;
        QTest::newRow("1.5") << QJsonValue(1.5) << false;
        QTest::newRow("0.5") << QJsonValue(0.5) << false;
        QTest::newRow("2.5") << QJsonValue(2.5) << false;
        QTest::newRow("2.0") << QJsonValue(2.0) << true;
        QTest::newRow("int max") << QJsonValue(2147483647.0) << true;
        QTest::newRow("int max + 1") << QJsonValue(2147483648.0) << false;
        QTest::newRow("int min") << QJsonValue(-2147483648.0) << true;
        QTest::newRow("int min - 1") << QJsonValue(-2147483649.0) << false;
        QTest::newRow("1e300") << QJsonValue(1e300) << false;
        // Text is true only for "true" in any letter case. Padded text, "1", "yes", empty text,
        // null, arrays and objects all read as false.
        QTest::newRow("TRUE") << QJsonValue(QStringLiteral("TRUE")) << true;
        QTest::newRow("True") << QJsonValue(QStringLiteral("True")) << true;
        QTest::newRow("text true") << QJsonValue(QStringLiteral("true")) << true;
        QTest::newRow("padded true") << QJsonValue(QStringLiteral(" true")) << false;
        QTest::newRow("text false") << QJsonValue(QStringLiteral("false")) << false;
        QTest::newRow("yes") << QJsonValue(QStringLiteral("yes")) << false;
        QTest::newRow("text 1") << QJsonValue(QStringLiteral("1")) << false;
        QTest::newRow("empty text") << QJsonValue(QString()) << false;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("array") << QJsonValue(QJsonArray{true}) << false;
        QTest::newRow("object") << QJsonValue(QJsonObject{{QStringLiteral("v"), true}}) << false;
    }

    // Starts from the opposite value so that every row is a real change.
    void booleanInterpretation()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, expected);
        TempStore store;
        AppState state;
        // Because the state is set to the opposite value first, every row must emit exactly one
        // stateChanged.
        state.setFocusEnabled(!expected);
        QSignalSpy changed(&state, &AppState::stateChanged);
        CloudSettingsSnapshot::apply(state, {{QStringLiteral("is_focus_mode_enabled"), value}});
        QCOMPARE(state.focusEnabled(), expected);
        QCOMPARE(changed.count(), 1);
    }

    void intensityIsRoundedAndClamped_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("expected");
        // Numbers are rounded to the nearest whole number, with halves going up (57.5 becomes 58,
        // 99.5 becomes 100), and then clamped to 0..100, so -3 gives 0 and 1e300 gives 100. Text,
        // booleans and null give 0.
        QTest::newRow("57.5") << QJsonValue(57.5) << 58;
        QTest::newRow("57.4") << QJsonValue(57.4) << 57;
        QTest::newRow("52.4 is no change") << QJsonValue(52.4) << 52;
        QTest::newRow("99.5") << QJsonValue(99.5) << 100;
        QTest::newRow("-3") << QJsonValue(-3) << 0;
        QTest::newRow("-0.5") << QJsonValue(-0.5) << 0;
        QTest::newRow("250") << QJsonValue(250) << 100;
        QTest::newRow("1e300") << QJsonValue(1e300) << 100;
        QTest::newRow("text 60") << QJsonValue(QStringLiteral("60")) << 0;
        QTest::newRow("true") << QJsonValue(true) << 0;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 0;
    }

    void intensityIsRoundedAndClamped()
    {
        QFETCH(QJsonValue, value);
        QFETCH(int, expected);
        TempStore store;
        AppState state;
        QSignalSpy changed(&state, &AppState::stateChanged);
        CloudSettingsSnapshot::apply(state, {{QStringLiteral("intensity"), value}});
        QCOMPARE(state.filterIntensity(), expected);
        // 52 is the default, so 52.4 rounds back to 52 and emits nothing, leaving the mode at
        // "Reading". Any other result switches the mode to "Custom".
        const bool changes = expected != 52;
        QCOMPARE(changed.count(), changes ? 1 : 0);
        QCOMPARE(state.currentModeName(), changes ? QStringLiteral("Custom") : QStringLiteral("Reading"));
    }

    void durationsAreWholeNumbersOrZero_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("expected");
        const QString interval = QStringLiteral("relax_eyes_interval_minutes");
        const QString duration = QStringLiteral("relax_eyes_duration_seconds");
        // Whole numbers are kept as they are, with no clamping, so -5 and 100000 pass through.
        // Fractions, 1e12, text, booleans and null all become 0.
        QTest::newRow("interval 0") << interval << QJsonValue(0) << 0;
        QTest::newRow("interval 12.7") << interval << QJsonValue(12.7) << 0;
        QTest::newRow("interval -5 unclamped") << interval << QJsonValue(-5) << -5;
        QTest::newRow("interval 45") << interval << QJsonValue(45) << 45;
        QTest::newRow("interval text 15") << interval << QJsonValue(QStringLiteral("15")) << 0;
        QTest::newRow("interval 1e12") << interval << QJsonValue(1e12) << 0;
        QTest::newRow("interval null") << interval << QJsonValue(QJsonValue::Null) << 0;
        QTest::newRow("duration 100000 unclamped") << duration << QJsonValue(100000) << 100000;
        QTest::newRow("duration 59.9") << duration << QJsonValue(59.9) << 0;
        QTest::newRow("duration true") << duration << QJsonValue(true) << 0;
    }

    void durationsAreWholeNumbersOrZero()
    {
        QFETCH(QString, member);
        QFETCH(QJsonValue, value);
        QFETCH(int, expected);
        TempStore store;
        AppState state;
        QSignalSpy changed(&state, &AppState::stateChanged);
        CloudSettingsSnapshot::apply(state, {{member, value}});
        const bool interval = member == QLatin1String("relax_eyes_interval_minutes");
        QCOMPARE(interval ? state.relaxIntervalMinutes() : state.relaxDurationSeconds(), expected);
        // Every row must count as a change. The defaults are 30 minutes and 60 seconds, so even
        // the rows that give 0 differ from the start value.
        QCOMPARE(changed.count(), 1);
    }

    void noChangeEmitsNothing_data()
    {
        QTest::addColumn<QJsonObject>("snapshot");
        QTest::newRow("empty object") << QJsonObject();
        QTest::newRow("own snapshot") << remoteSnapshot();
        // Members are matched by exact name only. A differently cased key and settings outside the
        // snapshot, such as dimming or password, are ignored.
        QTest::newRow("unknown members") << QJsonObject{{QStringLiteral("dimming"), 3},
                                                        {QStringLiteral("color"), QStringLiteral("#000000")},
                                                        {QStringLiteral("focus_mode"), QStringLiteral("blur")},
                                                        {QStringLiteral("Is_Protection_Enabled"), false},
                                                        {QStringLiteral("relax_password"), QStringLiteral("x")}};
    }

    // The state already matches remoteSnapshot(); none of these objects carries a difference.
    void noChangeEmitsNothing()
    {
        QFETCH(QJsonObject, snapshot);
        TempStore store;
        RecordingAppState state;
        // First brings the state to remoteSnapshot(), then clears the recorded writes, so only
        // writes made by the second apply() are checked.
        CloudSettingsSnapshot::apply(state, remoteSnapshot());
        QCOMPARE(CloudSettingsSnapshot::take(state), remoteSnapshot());
        const QString mode = state.currentModeName();
        state.clearWrites();
        QSignalSpy changed(&state, &AppState::stateChanged);
        CloudSettingsSnapshot::apply(state, snapshot);
        QCOMPARE(changed.count(), 0);
        QVERIFY(state.writes().isEmpty());
        QCOMPARE(CloudSettingsSnapshot::take(state), remoteSnapshot());
        // The "dimming" member has not reached dimmingStrength, which is still 34.
        QCOMPARE(state.dimmingStrength(), 34);
        QCOMPARE(state.currentModeName(), mode);
    }

    // A payload is one change that names every member it changed; each is written in table order.
    void fullSnapshotIsOneChange()
    {
        TempStore store;
        {
            RecordingAppState state;
            QSignalSpy changed(&state, &AppState::stateChanged);
            QSignalSpy keys(&state, &AppState::changed);
            // Applying the full snapshot to defaults changes all ten members. It must still give
            // one stateChanged and one changed signal, and that signal carries ten snapshot keys
            // plus currentModeName, eleven keys in all.
            CloudSettingsSnapshot::apply(state, remoteSnapshot());
            QCOMPARE(changed.count(), 1);
            QCOMPARE(keys.count(), 1);
            const PrefKeys changedKeys = keys.at(0).at(0).value<PrefKeys>();
            PrefKeys expected = CloudSettingsSnapshot::keys();
            expected.insert(Pref::Key::currentModeName); // the intensity made the mode "Custom"
            QVERIFY(changedKeys == expected);
            // The keys are written in the snapshot's table order. currentModeName is written just
            // before filterIntensity.
            QCOMPARE(state.writtenKeys(),
                     QStringList({QStringLiteral("protectionEnabled"), QStringLiteral("currentModeName"),
                                  QStringLiteral("filterIntensity"), QStringLiteral("breakReminderEnabled"),
                                  QStringLiteral("autoPauseEnabled"), QStringLiteral("relaxEyesReminderEnabled"),
                                  QStringLiteral("relaxIntervalMinutes"), QStringLiteral("relaxDurationSeconds"),
                                  QStringLiteral("relaxFullScreenEnabled"), QStringLiteral("relaxKeepScreenOnEnabled"),
                                  QStringLiteral("focusEnabled")}));

            // Keeps the two values the state already holds, intensity 80 and interval 45, and
            // sends the other eight members back to their defaults.
            QJsonObject partly = defaultSnapshot();
            partly.insert(QStringLiteral("intensity"), 80);
            partly.insert(QStringLiteral("relax_eyes_interval_minutes"), 45);
            changed.clear();
            keys.clear();
            CloudSettingsSnapshot::apply(state, partly);
            QCOMPARE(changed.count(), 1);
            // Eight members go back to their defaults; the two kept values change nothing.
            const PrefKeys partlyKeys = keys.at(0).at(0).value<PrefKeys>();
            // Ten members minus the two unchanged leaves 8. currentModeName is not among them
            // because the intensity stays at 80.
            QCOMPARE(partlyKeys.size(), 8);
            QVERIFY(!partlyKeys.contains(Pref::Key::filterIntensity));
            QVERIFY(!partlyKeys.contains(Pref::Key::relaxIntervalMinutes));
        }
        // A new AppState built after the first one is destroyed reads from the same TempStore. It
        // must find the values from the last apply(), which shows they were persisted and not just
        // held in memory.
        AppState reloaded;
        QJsonObject expected = defaultSnapshot();
        expected.insert(QStringLiteral("intensity"), 80);
        expected.insert(QStringLiteral("relax_eyes_interval_minutes"), 45);
        QCOMPARE(CloudSettingsSnapshot::take(reloaded), expected);
    }
};

// Runs the test class with a non-GUI application object, which is enough here because no widgets
// are created.
QTEST_GUILESS_MAIN(TestCloudSnapshot)
#include "tst_cloudsnapshot.moc"
