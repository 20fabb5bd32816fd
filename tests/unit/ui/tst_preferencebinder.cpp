/*
 * Tests PreferenceBinder, which ties spin boxes, sliders, check boxes, combo boxes, time edits and
 * path fields to Preference entries of an AppState. Each test builds a fresh AppState next to a
 * TempStore and binds plain widgets through the binder. It then changes a control and reads the
 * stored setting, or changes the state and calls refresh(), or first puts a control into an
 * editing condition. The checks cover three rules: ranges come from the preference or from a given
 * fallback, refresh() writes values without firing setters back, and refresh() leaves alone any
 * control that isEditing reports as busy until that edit ends.
 */
#include "TempStore.h"
#include "state/AppState.h"
#include "state/Preference.h"
#include "ui/widgets/PreferenceBinder.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QtTest>

// The one way page controls are bound to preferences.
class TestPreferenceBinder : public QObject {
    Q_OBJECT

private slots:
    // Number controls offer exactly what the setter keeps; a preference without a limit takes the range given.
    void rangesComeFromThePreferenceTable_data()
    {
        // key is both the name of the Pref member and the settings key the value is stored under.
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::newRow("pomodoro work") << "pomodoroWorkMinutes" << 1 << 180;
        QTest::newRow("pomodoro rest") << "pomodoroRestMinutes" << 1 << 60;
        QTest::newRow("snooze limit") << "relaxDelayLimit" << 0 << 10;
        QTest::newRow("focus band") << "focusHeightPixels" << 50 << 2000;
        QTest::newRow("no limit: the range given") << "miniFloatingTransparencyPercent" << 10 << 100;
    }
    void rangesComeFromThePreferenceTable()
    {
        QFETCH(QString, key);
        QFETCH(int, low);
        QFETCH(int, high);
        // Maps each row's key to its Pref entry; an unknown key would give nullptr and fail the
        // QVERIFY below.
        const QHash<QString, const Preference<int> *> preferences{
            {"pomodoroWorkMinutes", &Pref::pomodoroWorkMinutes},
            {"pomodoroRestMinutes", &Pref::pomodoroRestMinutes},
            {"relaxDelayLimit", &Pref::relaxDelayLimit},
            {"focusHeightPixels", &Pref::focusHeightPixels},
            {"miniFloatingTransparencyPercent", &Pref::miniFloatingTransparencyPercent}};
        // Declared before the AppState, so it outlives the state, because locals are destroyed in
        // reverse order.
        TempStore store;
        AppState state;
        PreferenceBinder binder(state);
        QSpinBox spin;
        const Preference<int> *preference = preferences.value(key);
        QVERIFY(preference);
        std::optional<IntRange> given;
        // Only a preference with no range of its own gets the fallback; for the others given stays
        // empty, so the spin box limits can only come from the preference.
        if (!preference->range) {
            given = IntRange{10, 100};
        }
        binder.spin(&spin, *preference, given);
        QCOMPARE(spin.minimum(), low);
        QCOMPARE(spin.maximum(), high);
        // get is a pointer to an AppState member function; calling it on state reads the value the
        // binder should have loaded into the spin box.
        QCOMPARE(spin.value(), (state.*(preference->get))());
        // Setting the lowest allowed value must reach the settings under the same key, which shows
        // that the control writes through.
        spin.setValue(low);
        QCOMPARE(state.settings().value(key).toInt(), low);
    }

    // A refresh writes the settings into the controls and calls no setter back.
    void refreshCausesNoFeedback()
    {
        TempStore store;
        AppState state;
        PreferenceBinder binder(state);
        QCheckBox check;
        QSlider slider;
        QComboBox combo;
        binder.check(&check, Pref::relaxLockAtEnd);
        binder.slider(&slider, Pref::filterIntensity);
        // Labels and stored values are separate lists matched by position, so "None" stands for
        // the stored "none".
        binder.choice<QString>(&combo, Pref::relaxNotificationMode, {"Full", "Simple", "None"},
                               {"professional", "simplified", "none"});
        state.setRelaxLockAtEnd(true);
        state.setFilterIntensity(77);
        state.setRelaxNotificationMode(QStringLiteral("none"));
        state.setSelectedFilterColor(QColor(0, 0, 0)); // marks the mode, which an echo of the slider would undo
        // The spy starts after the setters, so only signals raised by refresh() itself are
        // counted.
        QSignalSpy changes(&state, &AppState::stateChanged);
        binder.refresh();
        // Zero means refresh() set the check box, slider and combo without their change signals
        // calling back into AppState.
        QCOMPARE(changes.count(), 0);
        QVERIFY(check.isChecked());
        // The slider shows the 77 set through the state, not its own default.
        QCOMPARE(slider.value(), 77);
        QCOMPARE(combo.currentText(), QStringLiteral("None"));
        QCOMPARE(state.currentModeName(), QStringLiteral("Dim"));
    }

    // A control the user is in the middle of changing keeps what the user has there; once the edit ends it
    // shows the setting again.
    void leavesControlsBeingEditedAlone_data()
    {
        // Names which of the five bound controls is put into an editing condition.
        QTest::addColumn<QString>("control");
        QTest::newRow("spin box with the focus") << "spin";
        QTest::newRow("time with the focus") << "time";
        QTest::newRow("slider being dragged") << "slider";
        QTest::newRow("path being typed") << "path";
        QTest::newRow("open list") << "combo";
    }
    void leavesControlsBeingEditedAlone()
    {
        QFETCH(QString, control);
        TempStore store;
        AppState state;
        PreferenceBinder binder(state);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // Each binder method returns the widget it was given, so creating and binding fit in one
        // expression.
        auto *spin = binder.spin(new QSpinBox, Pref::relaxDelayLimit);
        auto *time = binder.time(new QTimeEdit, Pref::exerciseReminderTime);
        auto *slider = binder.slider(new QSlider, Pref::dimmingStrength);
        auto *path = binder.path(new QLineEdit, Pref::relaxMusicPath);
        // choice<int> maps the labels "15" and "30" to the stored values 15 and 30 by position.
        auto *combo = binder.choice<int>(new QComboBox, Pref::relaxIntervalMinutes, {"15", "30"}, {15, 30});
        // An unbound field that takes the focus when a focus-based edit ends.
        auto *other = new QLineEdit;
        for (QWidget *widget :
             {static_cast<QWidget *>(spin), static_cast<QWidget *>(time), static_cast<QWidget *>(slider),
              static_cast<QWidget *>(path), static_cast<QWidget *>(combo), static_cast<QWidget *>(other)}) {
            layout->addWidget(widget);
        }
        window.show();
        // Focus and popups need an active window, so the test waits for one.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // Each branch fills in three things: the control being edited, a check that it now shows
        // the new setting, and the step that ends the edit.
        QWidget *edited = nullptr;
        std::function<bool()> showsNewValue;
        std::function<void()> endEdit;
        if (control == QLatin1String("spin")) {
            edited = spin;
            spin->setFocus();
            QTRY_VERIFY(spin->hasFocus());
            // The state changes while the spin box holds the focus; 7 must not appear until the
            // focus moves on.
            state.setRelaxDelayLimit(7);
            showsNewValue = [&] { return spin->value() == 7; };
            // Moving the focus away is the whole step here, with no refresh() call, so losing
            // focus is expected to bring in the setting.
            endEdit = [&] { other->setFocus(); };
        } else if (control == QLatin1String("time")) {
            edited = time;
            time->setFocus();
            QTRY_VERIFY(time->hasFocus());
            state.setExerciseReminderTime(QTime(18, 45));
            showsNewValue = [&] { return time->time() == QTime(18, 45); };
            endEdit = [&] { other->setFocus(); };
        } else if (control == QLatin1String("slider")) {
            edited = slider;
            // setSliderDown marks the slider as being dragged without sending any mouse events.
            slider->setSliderDown(true);
            state.setDimmingStrength(80);
            showsNewValue = [&] { return slider->value() == 80; };
            // After the release the test calls refresh() itself to pull in the stored 80.
            endEdit = [&] {
                slider->setSliderDown(false);
                binder.refresh();
            };
        } else if (control == QLatin1String("path")) {
            edited = path;
            path->setFocus();
            // Half a path typed by hand; the state then receives a different path.
            QTest::keyClicks(path, QStringLiteral("/half/typ"));
            state.setRelaxMusicPath(QStringLiteral("/from/elsewhere.ogg"));
            showsNewValue = [&] { return path->text() == QStringLiteral("/from/elsewhere.ogg"); };
            endEdit = [&] {
                path->setText(QStringLiteral("/from/elsewhere.ogg")); // the user gives up the edit
                other->setFocus();
            };
        } else {
            edited = combo;
            // The list only counts as open once its view is visible, so that is polled.
            combo->showPopup();
            QTRY_VERIFY(combo->view()->isVisible());
            state.setRelaxIntervalMinutes(15);
            showsNewValue = [&] { return combo->currentText() == QStringLiteral("15"); };
            endEdit = [&] {
                combo->hidePopup();
                binder.refresh();
            };
        }
        // The binder itself must report each of the five conditions as editing.
        QVERIFY(PreferenceBinder::isEditing(edited));
        // refresh() runs while the edit is still in progress.
        binder.refresh();
        // The control must therefore still show its old value.
        QVERIFY(!showsNewValue());
        if (control == QLatin1String("path")) {
            // The text typed so far survives untouched and is not replaced by the new path.
            QCOMPARE(path->text(), QStringLiteral("/half/typ"));
        }
        endEdit();
        // Polled, because the value may only arrive in a later event, after the focus change or
        // the popup close has settled.
        QTRY_VERIFY(showsNewValue());
    }
};

QTEST_MAIN(TestPreferenceBinder)
#include "tst_preferencebinder.moc"
