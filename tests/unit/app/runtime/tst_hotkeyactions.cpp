/*
 * Tests HotkeyActions, which maps a fixed table of named shortcut actions onto AppState changes
 * and keeps system registrations in step with the shortcut texts stored in the state. Each test
 * builds a Fixture holding a temporary store, the state, a fake hotkey service and the actions
 * over the last two. Actions are triggered by name, or by fake key presses that reach them through
 * their registration id. The fake records registrations, refusals and releases, so tests can check
 * that re-registering touches only changed entries and that capturing suspends everything.
 */
#include "TempStore.h"
#include "app/runtime/HotkeyActions.h"
#include "platform/fake/FakePlatform.h"
#include "state/AppState.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Members are built in declaration order: the store exists before the state, and the actions come
// last over the state and the fake hotkeys; each test makes its own.
struct Fixture {
    TempStore store;
    AppState state;
    FakeHotkeys hotkeys;
    HotkeyActions actions{state, hotkeys};
};

} // namespace

// The shortcut actions: what each changes, and which registrations the table keeps.
class TestHotkeyActions : public QObject {
    Q_OBJECT

private slots:
    void actionsTableIsInRegistrationOrder()
    {
        const QList<HotkeyActions::Action> &actions = HotkeyActions::actions();
        // Fourteen actions whose ids are their positions plus one, so id n is entry n - 1: id 10
        // is the Focus Blur entry at index 9.
        QCOMPARE(actions.size(), 14);
        for (int i = 0; i < actions.size(); ++i) {
            QCOMPARE(actions.at(i).id, i + 1);
        }
        QCOMPARE(actions.at(6).name, QStringLiteral("magicDarkMode"));
        QCOMPARE(actions.at(9).label, QStringLiteral("Focus Blur"));
        QCOMPARE(actions.at(12).name, QStringLiteral("pauseUntilTomorrow"));
        QCOMPARE(actions.at(13).label, QStringLiteral("Resume"));
    }

    // Steps of 5 that never leave 0..100.
    void stepsAreClamped_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("intensity");
        QTest::addColumn<int>("dimming");
        QTest::addColumn<int>("expectedIntensity");
        QTest::addColumn<int>("expectedDimming");
        // Brightness steps move dimming, not intensity: brighter lowers dimming by 5, from 40 to
        // 35, and darker raises it.
        QTest::newRow("brighter") << "increaseBrightness" << 50 << 40 << 50 << 35;
        // 3 - 5 = -2 clamps to 0, and at 0 the step changes nothing.
        QTest::newRow("brighter from 3") << "increaseBrightness" << 50 << 3 << 50 << 0;
        QTest::newRow("brighter at 0") << "increaseBrightness" << 50 << 0 << 50 << 0;
        QTest::newRow("darker") << "decreaseBrightness" << 50 << 40 << 50 << 45;
        // 98 + 5 = 103 clamps to 100.
        QTest::newRow("darker from 98") << "decreaseBrightness" << 50 << 98 << 50 << 100;
        // Colour temperature steps move the filter intensity by 5 instead, with the same clamping:
        // 97 goes to 100, 4 goes to 0.
        QTest::newRow("warmer") << "increaseColorTemp" << 50 << 40 << 55 << 40;
        QTest::newRow("warmer from 97") << "increaseColorTemp" << 97 << 40 << 100 << 40;
        QTest::newRow("cooler") << "decreaseColorTemp" << 50 << 40 << 45 << 40;
        QTest::newRow("cooler from 4") << "decreaseColorTemp" << 4 << 40 << 0 << 40;
        // Presets set both values at once: dark gives 20 and 80, grey 40 and 30.
        QTest::newRow("dark preset") << "magicDarkMode" << 50 << 40 << 20 << 80;
        QTest::newRow("grey preset") << "magicGrayMode" << 50 << 40 << 40 << 30;
    }
    void stepsAreClamped()
    {
        QFETCH(QString, action);
        QFETCH(int, intensity);
        QFETCH(int, dimming);
        QFETCH(int, expectedIntensity);
        QFETCH(int, expectedDimming);
        Fixture f;
        f.state.setFilterIntensity(intensity);
        f.state.setDimmingStrength(dimming);
        // The spy is attached after the start values are set, so only the action's own changes are
        // counted.
        QSignalSpy changes(&f.state, &AppState::changed);
        // trigger returns true for a known action name.
        QVERIFY(f.actions.trigger(action));
        QCOMPARE(f.state.filterIntensity(), expectedIntensity);
        QCOMPARE(f.state.dimmingStrength(), expectedDimming);
        // A preset that sets several values is one change; a step that changes nothing is none.
        const bool changedAnything = expectedIntensity != intensity || expectedDimming != dimming;
        QCOMPARE(changes.count(), changedAnything ? 1 : 0);
    }

    void greyPresetSelectsGrey()
    {
        Fixture f;
        // Besides its two values, the grey preset picks a mid-grey filter colour and the mode name
        // becomes Custom.
        f.actions.trigger(QStringLiteral("magicGrayMode"));
        QCOMPARE(f.state.selectedFilterColor(), QColor(128, 128, 128));
        QCOMPARE(f.state.currentModeName(), QStringLiteral("Custom"));
    }

    void toggles_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("focusBefore");
        QTest::addColumn<QString>("modeBefore");
        QTest::addColumn<bool>("focusAfter");
        QTest::addColumn<QString>("modeAfter");
        // toggleFocus flips focus and leaves the mode alone.
        QTest::newRow("toggle focus on") << "toggleFocus" << false << "blur" << true << "blur";
        QTest::newRow("toggle focus off") << "toggleFocus" << true << "read" << false << "read";
        // focusRead and focusBlur switch off only when focus is already on in their own mode; from
        // the other mode they switch mode and stay on, and from off they switch on in their mode.
        QTest::newRow("read while reading switches off") << "focusRead" << true << "read" << false << "read";
        QTest::newRow("read while blurring switches mode") << "focusRead" << true << "blur" << true << "read";
        QTest::newRow("read while off switches on") << "focusRead" << false << "read" << true << "read";
        QTest::newRow("blur while off") << "focusBlur" << false << "read" << true << "blur";
        QTest::newRow("blur while blurring switches off") << "focusBlur" << true << "blur" << false << "blur";
    }
    void toggles()
    {
        QFETCH(QString, action);
        QFETCH(bool, focusBefore);
        QFETCH(QString, modeBefore);
        QFETCH(bool, focusAfter);
        QFETCH(QString, modeAfter);
        Fixture f;
        f.state.setFocusMode(modeBefore);
        f.state.setFocusEnabled(focusBefore);
        QVERIFY(f.actions.trigger(action));
        QCOMPARE(f.state.focusEnabled(), focusAfter);
        QCOMPARE(f.state.focusMode(), modeAfter);
    }

    void toggleProtectionFlips()
    {
        Fixture f;
        // A fresh state starts with protection off.
        QVERIFY(!f.state.protectionEnabled());
        f.actions.trigger(QStringLiteral("toggleProtection"));
        QVERIFY(f.state.protectionEnabled());
        f.actions.trigger(QStringLiteral("toggleProtection"));
        QVERIFY(!f.state.protectionEnabled());
        // An unknown name returns false and changes nothing.
        QVERIFY(!f.actions.trigger(QStringLiteral("explode")));
    }

    // Only usable texts are registered, a refused one leaves the others in place, and a press reaches the
    // action of its id.
    void registration()
    {
        Fixture f;
        // Of these five texts, Ctrl+Alt and Ctrl+F25 have no usable key and F8 is refused by the
        // fake, which leaves ids 1 and 10 registered.
        f.state.setHotkeyIncreaseBrightness(QStringLiteral("Ctrl+Alt+B"));
        f.state.setHotkeyDecreaseBrightness(QStringLiteral("Ctrl+Alt")); // no key
        f.state.setHotkeyIncreaseColorTemp(QStringLiteral("Ctrl+F25"));  // no key
        f.state.setHotkeyToggleProtection(QStringLiteral("F8"));
        f.state.setHotkeyFocusBlur(QStringLiteral("Shift+Space"));
        f.hotkeys.refused = QStringList{QStringLiteral("F8")};
        f.actions.registerHotkeys();
        const QHash<int, QString> expected{{1, QStringLiteral("increaseBrightness")},
                                           {10, QStringLiteral("focusBlur")}};
        QCOMPARE(f.actions.registered(), expected);
        QCOMPARE(f.hotkeys.registered.size(), 2);

        // A press on the registered brightness shortcut lowers dimming from 50 to 45; the blur
        // shortcut turns focus on in blur mode.
        f.state.setDimmingStrength(50);
        QVERIFY(f.hotkeys.press(QStringLiteral("Ctrl+Alt+B")));
        QCOMPARE(f.state.dimmingStrength(), 45);
        QVERIFY(f.hotkeys.press(QStringLiteral("Shift+Space")));
        QVERIFY(f.state.focusEnabled());
        QCOMPARE(f.state.focusMode(), QStringLiteral("blur"));

        // An id the table does not hold does nothing.
        emit f.hotkeys.activated(5);
        // Id 5 belongs to toggle protection, which was refused, so nothing handles it and
        // protection stays off.
        QVERIFY(!f.state.protectionEnabled());

        // Registering again mirrors the latest settings; the refused one is tried again when asked.
        f.state.setHotkeyIncreaseBrightness(QString());
        f.hotkeys.refused.clear();
        f.actions.registerHotkeys();
        // Clearing refusals alone does not register F8 on the next pass; it stays in refusedLabels
        // under its label.
        QVERIFY(!f.actions.registered().contains(5));
        QCOMPARE(f.actions.refusedLabels(), QStringList{QStringLiteral("Toggle protection")});
        // retryRefused tries it again, and with refusals cleared it now holds id 5.
        f.actions.retryRefused();
        QVERIFY(f.actions.refusedLabels().isEmpty());
        const QHash<int, QString> now{{5, QStringLiteral("toggleProtection")}, {10, QStringLiteral("focusBlur")}};
        QCOMPARE(f.actions.registered(), now);
        // The cleared brightness text was released, so its old combination no longer reaches any
        // action.
        QVERIFY(!f.hotkeys.press(QStringLiteral("Ctrl+Alt+B")));

        // Unregistering empties both the actions' map and the fake's registrations.
        f.actions.unregisterHotkeys();
        QVERIFY(f.actions.registered().isEmpty());
        QVERIFY(f.hotkeys.registered.isEmpty());
    }

    // Registering again touches only what changed: a refused combination is not tried again until its text
    // changes or the user asks, and the accepted ones are never released and taken again meanwhile.
    void unchangedRegistrationsAreKept()
    {
        Fixture f;
        f.state.setHotkeyToggleFocus(QStringLiteral("F9"));
        f.actions.registerHotkeys();
        // registerCalls counts every attempt at the fake, refused or not.
        const int attempts = f.hotkeys.registerCalls;
        // A second pass with nothing changed makes no further calls.
        f.actions.registerHotkeys();
        QCOMPARE(f.hotkeys.registerCalls, attempts);

        f.state.setHotkeyFocusRead(QStringLiteral("F10"));
        f.hotkeys.refused = QStringList{QStringLiteral("F10")};
        // F10 is tried once and refused; the second pass does not try it again, hence attempts +
        // 1.
        f.actions.registerHotkeys();
        f.actions.registerHotkeys();
        QCOMPARE(f.hotkeys.registerCalls, attempts + 1);
        f.hotkeys.refused.clear();
        // Lifting the refusal is not enough: the text is unchanged, so id 9 stays unregistered.
        f.actions.registerHotkeys();
        QVERIFY(!f.actions.registered().contains(9));

        // A new text is tried at once.
        f.state.setHotkeyFocusRead(QStringLiteral("F11"));
        f.actions.registerHotkeys();
        QCOMPARE(f.actions.registered().value(9), QStringLiteral("focusRead"));
        QCOMPARE(f.hotkeys.registered.value(9), QStringLiteral("F11"));
        // F9 stayed registered all along.
        QCOMPARE(f.actions.registered().value(6), QStringLiteral("toggleFocus"));
        // Neither a release of id 6 nor a release-all happened during these passes.
        QVERIFY(!f.hotkeys.unregistered.contains(6));
        QCOMPARE(f.hotkeys.unregisterAllCalls, 0);

        // Changing one combination releases that one only.
        f.state.setHotkeyFocusRead(QStringLiteral("F12"));
        f.actions.registerHotkeys();
        // Only id 9 is released, then taken again with F12.
        QCOMPARE(f.hotkeys.unregistered, QList<int>{9});
        QCOMPARE(f.hotkeys.registered.value(9), QStringLiteral("F12"));
    }

    // While a field listens, nothing is registered; when it stops, everything is registered again.
    void suspendedWhileCapturing()
    {
        Fixture f;
        f.state.setHotkeyToggleFocus(QStringLiteral("F9"));
        f.actions.registerHotkeys();
        QCOMPARE(f.actions.registered().size(), 1);
        // Suspending releases the registrations at the fake.
        f.actions.setSuspended(true);
        QVERIFY(f.hotkeys.registered.isEmpty());
        // A pass while suspended registers nothing.
        f.actions.registerHotkeys();
        QVERIFY(f.hotkeys.registered.isEmpty());
        // Resuming registers again from the current texts, and F9 is back under id 6.
        f.actions.setSuspended(false);
        QCOMPARE(f.hotkeys.registered.value(6), QStringLiteral("F9"));
    }
};

QTEST_MAIN(TestHotkeyActions)
#include "tst_hotkeyactions.moc"
