/*
 * Checks the Windows & Shortcuts tab: one hotkey field per HotkeyActions entry, the two option
 * checkboxes, the program rules table with its Add and Delete buttons, and the Magic Window card.
 * Fixture replaces the tab's text prompt with a queue of answers and records each prompt's title
 * and label, so adding a rule needs no dialog. Rules go into AppState at once, but the table only
 * shows them after refresh(). The colour chooser is swapped the same way inside the Magic Window
 * case.
 */
#include "TempStore.h"
#include "WidgetLookup.h"
#include "app/pages/protect/WindowsShortcutsTab.h"
#include "app/runtime/HotkeyActions.h"
#include "state/AppState.h"
#include "ui/widgets/HotkeyEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QtTest>

namespace {

// The rule prompts answered from a list; an entry without a value is a cancelled dialog.
struct Fixture {
    // Declaration order builds the store before the state and the state before the tab that binds
    // to it.
    TempStore store;
    AppState state;
    WindowsShortcutsTab tab{state};
    // Answers are taken from the front, one per prompt; std::nullopt stands for a cancelled
    // dialog.
    QList<std::optional<QString>> answers;
    QStringList prompts;

    Fixture()
    {
        tab.setTextPrompt([this](const QString &title, const QString &label) -> std::optional<QString> {
            prompts.append(title + QLatin1Char('|') + label);
            // Once the queued answers run out, any further prompt acts as cancelled.
            return answers.isEmpty() ? std::nullopt : answers.takeFirst();
        });
    }
    // Reads a cell as shown in the table, so it only matches the state after refresh().
    QString ruleText(int row, int column) const { return tab.rulesTable()->item(row, column)->text(); }
};

// Each prompt is recorded as title and label joined by "|", and these are the two the Add button
// must ask, in this order.
const QString kProgramPrompt = QStringLiteral("Add rule|Program executable name (e.g. notepad.exe):");
const QString kModePrompt = QStringLiteral("Add rule|Mode (pause, Reading, Movie, Work, Sleep, Relax, Dim):");

} // namespace

// The "Windows & Shortcuts" tab: shortcut fields and program rules.
class TestWindowsShortcutsTab : public QObject {
    Q_OBJECT

private slots:
    // Each of the ten actions has its field, and a captured combination goes to that action's setting.
    void everyActionHasItsField()
    {
        Fixture f;
        QSignalSpy edited(&f.tab, &WindowsShortcutsTab::hotkeysEdited);
        int count = 0;
        for (const HotkeyActions::Action &action : HotkeyActions::actions()) {
            HotkeyEdit *field = f.tab.hotkeyField(action.label);
            QVERIFY2(field, qPrintable(action.label));
            // Each action gets a distinct F key from its id: id 1 sends Ctrl+F1, id 3 sends
            // Ctrl+F3.
            const QString combination = QStringLiteral("Ctrl+F%1").arg(action.id);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_F1 + action.id - 1, Qt::ControlModifier);
            QApplication::sendEvent(field, &press);
            // The captured text must land in that action's own setting, read through the action's
            // getter pointer.
            QCOMPARE((f.state.*action.combination.get)(), combination);
            // hotkeysEdited fires once for each capture, so the count rises by one for every
            // action.
            QCOMPARE(edited.count(), ++count);
        }
        // The tab holds 14 HotkeyEdit widgets in all.
        QCOMPARE(f.tab.findChildren<HotkeyEdit *>().size(), 14);
    }

    void refreshShowsStoredCombinations()
    {
        Fixture f;
        f.state.setHotkeyFocusRead(QStringLiteral("Alt+R"));
        f.tab.refresh();
        QCOMPARE(f.tab.hotkeyField(QStringLiteral("Focus Read"))->text(), QStringLiteral("Alt+R"));
    }

    // A field that listens for keys is not overwritten by a refresh; the stored combination shows once it
    // lets go.
    void listeningFieldIsLeftAlone()
    {
        Fixture f;
        // The window must be shown and active before a field can hold keyboard focus.
        f.tab.show();
        QApplication::setActiveWindow(&f.tab);
        QVERIFY(QTest::qWaitForWindowActive(&f.tab));
        HotkeyEdit *field = f.tab.hotkeyField(QStringLiteral("Toggle protection"));
        // A focused field is listening for a key combination.
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        f.state.setHotkeyToggleProtection(QStringLiteral("F4"));
        f.tab.refresh();
        // The refresh skips the field that is listening, so it stays empty even though F4 is
        // stored.
        QVERIFY(field->text().isEmpty());
        f.tab.hotkeyField(QStringLiteral("Focus Blur"))->setFocus();
        // Moving focus away ends listening; the stored combination then appears after the focus
        // events run, so the check polls.
        QTRY_COMPARE(field->text(), QStringLiteral("F4"));
    }

    void checksDriveTheirSettings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::newRow("full screen") << "Do not disturb when a full-screen app is active"
                                     << "fullScreenAutoPauseEnabled";
        QTest::newRow("rules") << "Enable custom rules (pause or switch mode per program)"
                               << "appRulesEnabled";
    }
    void checksDriveTheirSettings()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        Fixture f;
        auto *check = findWithText<QCheckBox>(&f.tab, text);
        QVERIFY(check);
        check->click();
        QCOMPARE(f.state.settings().value(key).toBool(), true);
        // A second click must store false, so the box toggles the setting both ways.
        check->click();
        QCOMPARE(f.state.settings().value(key).toBool(), false);
    }

    void rulesTableLayout()
    {
        Fixture f;
        QTableWidget *table = f.tab.rulesTable();
        QCOMPARE(table->columnCount(), 2);
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Program (exe name)"));
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Mode"));
        // The Mode column stretches to fill the table, and selection works on whole rows, which
        // Delete relies on.
        QVERIFY(table->horizontalHeader()->stretchLastSection());
        QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    }

    // The two prompts: the program is trimmed and lower-cased, the mode trimmed; an empty or cancelled
    // answer ends the dialog without a rule.
    void addingRules_data()
    {
        QTest::addColumn<QList<std::optional<QString>>>("answers");
        QTest::addColumn<int>("prompts");
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("mode");
        using Answers = QList<std::optional<QString>>;
        // The program is trimmed and lower-cased and the mode only trimmed, so "  Chrome.EXE "
        // becomes "chrome.exe" and " Movie " becomes "Movie".
        QTest::newRow("both given") << Answers{QStringLiteral("  Chrome.EXE "), QStringLiteral(" Movie ")} << 2
                                    << "chrome.exe"
                                    << "Movie";
        QTest::newRow("pause") << Answers{QStringLiteral("zoom"), QStringLiteral("pause")} << 2 << "zoom"
                               << "pause";
        // An empty or cancelled program ends the flow after one prompt, so the mode is never
        // asked.
        QTest::newRow("empty program") << Answers{QStringLiteral("   ")} << 1 << ""
                                       << "";
        QTest::newRow("program cancelled") << Answers{std::nullopt} << 1 << ""
                                           << "";
        // A blank mode after a valid program still adds no rule.
        QTest::newRow("empty mode") << Answers{QStringLiteral("vlc"), QStringLiteral(" ")} << 2 << ""
                                    << "";
        QTest::newRow("mode cancelled") << Answers{QStringLiteral("vlc"), std::nullopt} << 2 << ""
                                        << "";
    }
    void addingRules()
    {
        QFETCH(QList<std::optional<QString>>, answers);
        QFETCH(int, prompts);
        QFETCH(QString, process);
        QFETCH(QString, mode);
        Fixture f;
        f.answers = answers;
        findWithText<QPushButton>(&f.tab, QStringLiteral("Add"))->click();
        QCOMPARE(f.prompts.size(), prompts);
        QCOMPARE(f.prompts.first(), kProgramPrompt);
        if (prompts > 1) {
            QCOMPARE(f.prompts.at(1), kModePrompt);
        }
        // An empty expected process means the flow must leave the rule list empty.
        if (process.isEmpty()) {
            QVERIFY(f.state.appRules().isEmpty());
            return;
        }
        QCOMPARE(f.state.appRules().size(), 1);
        const QVariantMap rule = f.state.appRules().first().toMap();
        QCOMPARE(rule.value(QStringLiteral("process")).toString(), process);
        QCOMPARE(rule.value(QStringLiteral("mode")).toString(), mode);
        // Adding stores the rule but does not update the table, so it is refreshed before reading
        // rows.
        f.tab.refresh();
        QCOMPARE(f.tab.rulesTable()->rowCount(), 1);
        QCOMPARE(f.ruleText(0, 0), process);
        QCOMPARE(f.ruleText(0, 1), mode);
    }

    // "Delete" removes the selected row's rule, and nothing without a selection.
    void deletingRules()
    {
        Fixture f;
        f.state.addAppRule(QStringLiteral("a.exe"), QStringLiteral("pause"));
        f.state.addAppRule(QStringLiteral("b.exe"), QStringLiteral("Work"));
        f.state.addAppRule(QStringLiteral("c.exe"), QStringLiteral("Dim"));
        f.tab.refresh();
        QPushButton *remove = findWithText<QPushButton>(&f.tab, QStringLiteral("Delete"));
        // With no row selected, Delete removes nothing, and all three rules remain.
        remove->click();
        QCOMPARE(f.state.appRules().size(), 3);

        // Row 1 is b.exe, so deleting it leaves a.exe and c.exe in their original order.
        f.tab.rulesTable()->selectRow(1);
        remove->click();
        f.tab.refresh();
        QCOMPARE(f.state.appRules().size(), 2);
        QCOMPARE(f.ruleText(0, 0), QStringLiteral("a.exe"));
        QCOMPARE(f.ruleText(1, 0), QStringLiteral("c.exe"));
    }

    // The Magic Window card: switches, the colour swatch with its dialog and Reset, placement and the two sliders.
    void magicWindowCard()
    {
        Fixture f;
        findWithText<QCheckBox>(&f.tab, QStringLiteral("Enable Magic Window"))->click();
        QVERIFY(f.state.magicWindowEnabled());
        findWithText<QCheckBox>(&f.tab, QStringLiteral("Show Magic Toolbar on title-bar hover"))->click();
        // Show-on-hover starts enabled, so the click turns it off.
        QVERIFY(!f.state.magicToolbarShowOnHover());

        QPushButton *swatch = f.tab.toolbarSwatch();
        QCOMPARE(swatch->size(), QSize(28, 28));
        // The swatch shows the default toolbar colour, the same as the (120, 90, 255) that Reset
        // restores below.
        QVERIFY(swatch->styleSheet().contains(QStringLiteral("background: #785aff;")));
        QColor answer(51, 102, 204);
        QStringList titles;
        // The chooser replaces the colour dialog: it records each title and returns whatever
        // answer holds at that moment.
        f.tab.setColorChooser([&](const QString &title, const QColor &) {
            titles.append(title);
            return answer;
        });
        swatch->click();
        QCOMPARE(f.state.magicToolbarColor(), QColor(51, 102, 204));
        // The swatch's style sheet follows the new colour, written as lower-case hex.
        QVERIFY(swatch->styleSheet().contains(QStringLiteral("background: #3366cc;")));
        // An invalid QColor stands for a cancelled dialog, so the stored colour stays (51, 102,
        // 204).
        answer = QColor();
        swatch->click();
        QCOMPARE(f.state.magicToolbarColor(), QColor(51, 102, 204));
        // Both clicks opened the chooser with the same title, even though the second was
        // cancelled.
        QCOMPARE(titles, QStringList(2, QStringLiteral("Magic Toolbar color")));
        findNamed<QPushButton>(&f.tab, QStringLiteral("Reset toolbar color"))->click();
        QCOMPARE(f.state.magicToolbarColor(), QColor(120, 90, 255));

        auto *placement = findNamed<QComboBox>(&f.tab, QStringLiteral("Placement:"));
        QVERIFY(placement);
        QCOMPARE(placement->count(), 3);
        // The activated signal is emitted directly to act as a user's pick: index 2 stores
        // "right".
        emit placement->activated(2);
        QCOMPARE(f.state.magicToolbarPlacement(), QStringLiteral("right"));

        auto *offset = findNamed<QSlider>(&f.tab, QStringLiteral("Position offset:"));
        QVERIFY(offset);
        // The offset can run from -300 to 300, so a negative value such as -40 is stored as given.
        QCOMPARE(offset->minimum(), -300);
        QCOMPARE(offset->maximum(), 300);
        offset->setValue(-40);
        QCOMPARE(f.state.magicToolbarOffset(), -40);
        auto *delay = findNamed<QSlider>(&f.tab, QStringLiteral("Delay (ms):"));
        QVERIFY(delay);
        QCOMPARE(delay->maximum(), 2000);
        delay->setValue(750);
        QCOMPARE(f.state.magicToolbarDelayMs(), 750);
    }
};

// Builds the test runner for this class; the moc include provides its slot table.
QTEST_MAIN(TestWindowsShortcutsTab)
#include "tst_windowsshortcutstab.moc"
