/*
 * Checks the filter tab of the Protect page against AppState. It covers the six palette chips and
 * their grid, chip selection following the selected colour, the intensity and dimming sliders with
 * their value labels, and five check boxes each bound to a boolean setting. It also checks that
 * the buttons only emit requests, and the three-card layout. Tests that need the tab to follow
 * state connect stateChanged to refreshFromState themselves. RecordingAppState logs setter writes,
 * which lets one test prove that refreshing only reads.
 */
#include "RecordingAppState.h"
#include "TempStore.h"
#include "app/pages/protect/FilterTab.h"
#include "state/AppState.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

namespace {

// The order must match state.colorModes(). clickingAChip looks a mode's colour up by this list's
// index.
const QStringList kModeNames = {QStringLiteral("Reading"), QStringLiteral("Movie"), QStringLiteral("Work"),
                                QStringLiteral("Sleep"),   QStringLiteral("Relax"), QStringLiteral("Dim")};

QStringList checkedChips(const FilterTab &tab)
{
    QStringList names;
    for (QPushButton *chip : tab.paletteChips()) {
        if (chip->isChecked()) {
            names.append(chip->text());
        }
    }
    return names;
}

// Returns null when no chip has the name, which the caller's QVERIFY reports.
QPushButton *chipNamed(const FilterTab &tab, const QString &name)
{
    for (QPushButton *chip : tab.paletteChips()) {
        if (chip->text() == name) {
            return chip;
        }
    }
    return nullptr;
}

using CheckOf = QCheckBox *(FilterTab::*)() const;
using Getter = bool (AppState::*)() const;

} // namespace

// Registering the member-pointer types lets them serve as data columns. One test body can then
// check each check box against its own getter.
Q_DECLARE_METATYPE(CheckOf)
Q_DECLARE_METATYPE(Getter)

class TestFilterTab : public QObject {
    Q_OBJECT

private slots:
    // One checkable chip per colour mode, in the modes' order, two per row, each marked with its colour.
    void paletteChips()
    {
        TempStore store;
        AppState state;
        FilterTab tab(state);
        const QList<QPushButton *> chips = tab.paletteChips();
        QCOMPARE(chips.size(), 6);
        const QList<ColorMode> modes = state.colorModes();
        // The chips' grid is item 2 of their parent's layout. A different structure makes the cast
        // yield null, which the next line catches.
        auto *grid = qobject_cast<QGridLayout *>(chips.first()->parentWidget()->layout()->itemAt(2)->layout());
        QVERIFY(grid);
        QCOMPARE(grid->spacing(), 10);
        for (int i = 0; i < chips.size(); ++i) {
            QPushButton *chip = chips[i];
            QCOMPARE(chip->text(), kModeNames[i]);
            QCOMPARE(chip->objectName(), QStringLiteral("PaletteChip"));
            QVERIFY(chip->isCheckable());
            // The coloured left border uses the mode colour's name() form. For example, a red mode
            // gives "border-left: 5px solid #rrggbb" with that colour's hex.
            QCOMPARE(
                chip->styleSheet(),
                QStringLiteral("QPushButton#PaletteChip { border-left: 5px solid %1; }").arg(modes[i].color.name()));
            int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(grid->indexOf(chip), &row, &column, &rowSpan, &columnSpan);
            // Two per row: chip 3, "Sleep", sits at row 3 / 2 = 1 and column 3 % 2 = 1.
            QCOMPARE(row, i / 2);
            QCOMPARE(column, i % 2);
        }
        // A fresh store uses the "Reading" colour.
        QCOMPARE(checkedChips(tab), QStringList{QStringLiteral("Reading")});
    }

    // A click leaves exactly the clicked chip checked and selects its colour, which names the mode.
    void clickingAChip_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : kModeNames) {
            QTest::newRow(qPrintable(name)) << name;
        }
    }

    void clickingAChip()
    {
        QFETCH(QString, name);
        TempStore store;
        AppState state;
        FilterTab tab(state);
        connect(&state, &AppState::stateChanged, &tab, &FilterTab::refreshFromState);
        // Starting from a colour no chip owns leaves none checked, so the click alone accounts for
        // the one checked afterwards.
        state.setSelectedFilterColor(QColor(128, 128, 128)); // start from a colour outside the palette
        QVERIFY(checkedChips(tab).isEmpty());

        QPushButton *chip = chipNamed(tab, name);
        QVERIFY(chip);
        QTest::mouseClick(chip, Qt::LeftButton);
        QCOMPARE(checkedChips(tab), QStringList{name});
        QCOMPARE(state.currentModeName(), name);
        // The selected colour is the mode at the same index as the chip's name in kModeNames.
        QCOMPARE(state.selectedFilterColor(), state.colorModes().at(kModeNames.indexOf(name)).color);

        // Clicking the checked chip again does not uncheck it.
        QTest::mouseClick(chip, Qt::LeftButton);
        QCOMPARE(checkedChips(tab), QStringList{name});
    }

    // The chips follow the colour however it changes; intensity and dimming leave the chip alone.
    void chipsFollowTheColour()
    {
        TempStore store;
        AppState state;
        FilterTab tab(state);
        connect(&state, &AppState::stateChanged, &tab, &FilterTab::refreshFromState);

        // Setting the colour directly, rather than clicking, shows the chips follow the state
        // however the colour is set.
        state.setSelectedFilterColor(QColor(244, 67, 54)); // e.g. an application rule picking "Sleep"
        QCOMPARE(checkedChips(tab), QStringList{QStringLiteral("Sleep")});

        // Moving intensity renames the mode "Custom", but the chip follows the colour, which is
        // unchanged, so "Sleep" stays checked.
        tab.intensitySlider()->setValue(70);
        QCOMPARE(state.currentModeName(), QStringLiteral("Custom"));
        QCOMPARE(checkedChips(tab), QStringList{QStringLiteral("Sleep")});

        // A colour outside the palette unchecks every chip; no chip is left checked from before.
        state.setSelectedFilterColor(QColor(128, 128, 128)); // the magic toolbar's grey
        QVERIFY(checkedChips(tab).isEmpty());

        // Reset restores intensity 52, dimming 34 and the "Reading" colour together. The mode name
        // returns from "Custom" and the chip follows.
        tab.resetButton()->click();
        QCOMPARE(state.filterIntensity(), 52);
        QCOMPARE(state.dimmingStrength(), 34);
        QCOMPARE(state.currentModeName(), QStringLiteral("Reading"));
        QCOMPARE(checkedChips(tab), QStringList{QStringLiteral("Reading")});
    }

    void slidersDriveTheFilter()
    {
        TempStore store;
        AppState state;
        FilterTab tab(state);
        // Each slider row: a muted caption and a value label above the slider, all inside the tab.
        for (const QString &caption : {QStringLiteral("Filter intensity"), QStringLiteral("Screen dimming")}) {
            QLabel *label = nullptr;
            // Every muted label is scanned, and any match is enough to prove that caption exists
            // in the tab.
            for (QLabel *candidate : tab.findChildren<QLabel *>(QStringLiteral("MutedText"))) {
                if (candidate->text() == caption) {
                    label = candidate;
                }
            }
            QVERIFY2(label, qPrintable(caption));
        }
        QVERIFY(tab.isAncestorOf(tab.intensityValue()));
        QVERIFY(tab.isAncestorOf(tab.dimmingValue()));
        QCOMPARE(tab.intensitySlider()->minimum(), 0);
        QCOMPARE(tab.intensitySlider()->maximum(), 100);
        QCOMPARE(tab.dimmingSlider()->maximum(), 100);
        // A fresh store starts at intensity 52, and the value label shows the same number.
        QCOMPARE(tab.intensitySlider()->value(), 52);
        QCOMPARE(tab.intensityValue()->text(), QStringLiteral("52"));

        tab.intensitySlider()->setValue(75);
        QCOMPARE(state.filterIntensity(), 75);
        QCOMPARE(tab.intensityValue()->text(), QStringLiteral("75"));
        QCOMPARE(state.currentModeName(), QStringLiteral("Custom"));

        tab.dimmingSlider()->setFocus();
        // End moves the slider to its maximum, 100, through the keyboard path rather than
        // setValue.
        QTest::keyClick(tab.dimmingSlider(), Qt::Key_End);
        QCOMPARE(state.dimmingStrength(), 100);
        QCOMPARE(tab.dimmingValue()->text(), QStringLiteral("100"));
    }

    void checksDriveTheirSetting_data()
    {
        QTest::addColumn<CheckOf>("check");
        QTest::addColumn<Getter>("getter");
        QTest::addColumn<QString>("text");
        QTest::newRow("break reminders") << CheckOf(&FilterTab::breakReminderCheck)
                                         << Getter(&AppState::breakReminderEnabled)
                                         << QStringLiteral("20-20-20 break reminders");
        QTest::newRow("auto pause") << CheckOf(&FilterTab::autoPauseCheck) << Getter(&AppState::autoPauseEnabled)
                                    << QStringLiteral("Auto pause for full-screen apps");
        QTest::newRow("smooth") << CheckOf(&FilterTab::smoothTransitionCheck)
                                << Getter(&AppState::smoothTransitionEnabled)
                                << QStringLiteral("Enable smooth transitions");
        QTest::newRow("wide colour") << CheckOf(&FilterTab::wideColorRangeCheck)
                                     << Getter(&AppState::wideColorRangeEnabled)
                                     << QStringLiteral("Use wider colour temperature range (0K – 10000K)");
        QTest::newRow("wide brightness") << CheckOf(&FilterTab::wideBrightnessRangeCheck)
                                         << Getter(&AppState::wideBrightnessRangeEnabled)
                                         << QStringLiteral("Use wider brightness range (0 – 100)");
    }

    void checksDriveTheirSetting()
    {
        QFETCH(CheckOf, check);
        QFETCH(Getter, getter);
        QFETCH(QString, text);
        TempStore store;
        AppState state;
        FilterTab tab(state);
        QCheckBox *box = (tab.*check)();
        QCOMPARE(box->text(), text);
        // Whatever the default is, one click must invert the setting and a second must restore it,
        // so no row depends on a particular default.
        const bool initial = (state.*getter)();
        QCOMPARE(box->isChecked(), initial);
        box->click();
        QCOMPARE((state.*getter)(), !initial);
        box->click();
        QCOMPARE((state.*getter)(), initial);
    }

    // Window operations are asked for, not performed by the tab.
    void buttonsAskTheMainWindow()
    {
        TempStore store;
        AppState state;
        FilterTab tab(state);
        QSignalSpy test(&tab, &FilterTab::testBreakReminderRequested);
        QSignalSpy toggle(&tab, &FilterTab::toggleProtectionRequested);
        // This spy proves the buttons leave the state untouched. Performing the window operations
        // is left to whoever listens to the requests.
        QSignalSpy changed(&state, &AppState::stateChanged);
        QCOMPARE(tab.testBreakButton()->text(), QStringLiteral("Test 20-20-20"));
        QCOMPARE(tab.toggleFilterButton()->text(), QStringLiteral("Toggle Live Filter"));
        QCOMPARE(tab.resetButton()->text(), QStringLiteral("Reset Defaults"));
        for (QPushButton *button : {tab.testBreakButton(), tab.toggleFilterButton(), tab.resetButton()}) {
            QCOMPARE(button->objectName(), QStringLiteral("SecondaryAction"));
        }
        tab.testBreakButton()->click();
        tab.toggleFilterButton()->click();
        tab.toggleFilterButton()->click();
        QCOMPARE(test.count(), 1);
        // Two clicks give two requests; the tab neither merges nor ignores repeats.
        QCOMPARE(toggle.count(), 2);
        QCOMPARE(changed.count(), 0);
    }

    // Writing the settings back into the controls calls no setter.
    void refreshCallsNoSetter()
    {
        TempStore store;
        RecordingAppState state;
        FilterTab tab(state);
        state.setFilterIntensity(12);
        state.setDimmingStrength(88);
        state.setBreakReminderEnabled(true);
        state.setSmoothTransitionEnabled(false);
        state.setWideBrightnessRangeEnabled(true);
        state.setSelectedFilterColor(QColor(76, 175, 80));
        // Clearing the log after the setup writes means only writes made by the refresh itself
        // could appear below.
        state.clearWrites();
        QSignalSpy changed(&state, &AppState::stateChanged);

        // No stateChanged connection is made in this test, so this direct call alone must bring
        // every control to the values set above.
        tab.refreshFromState();
        QCOMPARE(changed.count(), 0);
        QVERIFY(state.writes().isEmpty());
        QCOMPARE(tab.intensitySlider()->value(), 12);
        QCOMPARE(tab.intensityValue()->text(), QStringLiteral("12"));
        QCOMPARE(tab.dimmingSlider()->value(), 88);
        QCOMPARE(tab.dimmingValue()->text(), QStringLiteral("88"));
        QVERIFY(tab.breakReminderCheck()->isChecked());
        QVERIFY(!tab.smoothTransitionCheck()->isChecked());
        QVERIFY(tab.wideBrightnessRangeCheck()->isChecked());
        QVERIFY(!tab.wideColorRangeCheck()->isChecked());
        // "Relax" is expected here because it is the chip for the colour set above.
        QCOMPARE(checkedChips(tab), QStringList{QStringLiteral("Relax")});
        // The mode name is still "Relax", not turned into "Custom" by the sliders being moved back.
        QCOMPARE(state.currentModeName(), QStringLiteral("Relax"));
    }

    // Three cards: "Filter Controls" (strong) and "Mode Palette" side by side, "Display" across both columns.
    void cardLayout()
    {
        TempStore store;
        AppState state;
        FilterTab tab(state);
        // The tab's top-level layout must itself be a grid with two equally stretched columns.
        auto *grid = qobject_cast<QGridLayout *>(tab.layout());
        QVERIFY(grid);
        QCOMPARE(grid->horizontalSpacing(), 18);
        QCOMPARE(grid->verticalSpacing(), 18);
        QCOMPARE(grid->columnStretch(0), 1);
        QCOMPARE(grid->columnStretch(1), 1);
        struct Place {
            QString title;
            int row, column, columnSpan;
            bool strong;
        };
        const QList<Place> places = {{QStringLiteral("Filter Controls"), 0, 0, 1, true},
                                     {QStringLiteral("Mode Palette"), 0, 1, 1, false},
                                     {QStringLiteral("Display"), 1, 0, 2, false}};
        for (const Place &place : places) {
            QWidget *card = nullptr;
            // Each card is found by its section title among the grid's widgets. Items without a
            // widget are skipped.
            for (int i = 0; i < grid->count(); ++i) {
                QWidget *widget = grid->itemAt(i)->widget();
                if (!widget) {
                    continue;
                }
                for (QLabel *label : widget->findChildren<QLabel *>(QStringLiteral("SectionTitle"))) {
                    if (label->text() == place.title) {
                        card = widget;
                    }
                }
            }
            QVERIFY2(card, qPrintable(place.title));
            int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(grid->indexOf(card), &row, &column, &rowSpan, &columnSpan);
            QCOMPARE(row, place.row);
            QCOMPARE(column, place.column);
            QCOMPARE(columnSpan, place.columnSpan);
            // The flag is read through the property system because the grid yields plain QWidget
            // pointers.
            QCOMPARE(card->property("strong").toBool(), place.strong);
        }
    }
};

QTEST_MAIN(TestFilterTab)
#include "tst_filtertab.moc"
