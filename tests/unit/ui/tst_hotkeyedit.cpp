/*
 * Drives a HotkeyEdit with synthetic key events and checks three things: what the field stores,
 * what it reports through its change callback, and whether it keeps the keyboard focus. In keys(),
 * every row starts from a stored "F2" in a shown, active window, so a row marked "-" must leave
 * exactly "F2" and fire no callback. shiftedKeys() installs a class-wide unshifted-key lookup,
 * sends one event, then resets the lookup to nullptr. fieldSetUp() checks the read-only,
 * strong-focus set-up and follows listeningChanged as focus arrives by Tab, leaves on Esc and
 * returns on a click.
 */
#include "ui/widgets/HotkeyEdit.h"

#include <QSignalSpy>
#include <QtTest>

// The shortcut capture field: which key presses store what, and what they do to the focus.
class TestHotkeyEdit : public QObject {
    Q_OBJECT

private slots:
    void keys_data()
    {
        // Each row holds the key code and modifier flags sent as one KeyPress, the text expected
        // afterwards, and whether the field should still hold the focus.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("stored"); // "-" when the key changes nothing
        QTest::addColumn<bool>("keepsFocus");
        // Kept as a plain int because the column is int; keys() rebuilds Qt::KeyboardModifiers
        // from it.
        const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        QTest::newRow("letter with Ctrl and Shift") << int(Qt::Key_B) << ctrlShift << "Ctrl+Shift+B" << true;
        QTest::newRow("function key") << int(Qt::Key_F8) << 0 << "F8" << true;
        QTest::newRow("F24") << int(Qt::Key_F24) << int(Qt::AltModifier) << "Alt+F24" << true;
        QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::MetaModifier) << "Win+Space" << true;
        QTest::newRow("digit") << int(Qt::Key_5) << int(Qt::ControlModifier | Qt::AltModifier) << "Ctrl+Alt+5" << true;
        // KeypadModifier is expected not to appear in the stored text, so a keypad 5 stores the
        // same "5" as the main-row digit.
        QTest::newRow("keypad digit") << int(Qt::Key_5) << int(Qt::KeypadModifier) << "5" << true;
        // A modifier pressed alone stores nothing and fires no callback, so "F2" remains.
        QTest::newRow("Shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << "-" << true;
        QTest::newRow("Control alone") << int(Qt::Key_Control) << int(Qt::ControlModifier) << "-" << true;
        QTest::newRow("Meta alone") << int(Qt::Key_Meta) << int(Qt::MetaModifier) << "-" << true;
        QTest::newRow("Alt alone") << int(Qt::Key_Alt) << int(Qt::AltModifier) << "-" << true;
        QTest::newRow("AltGr") << int(Qt::Key_AltGr) << 0 << "-" << true;
        // Arrows, punctuation and unknown keys are refused even with a modifier held, yet the
        // event is still accepted, so it is not passed on to the parent widget.
        QTest::newRow("arrow") << int(Qt::Key_Left) << int(Qt::ControlModifier) << "-" << true;
        QTest::newRow("punctuation") << int(Qt::Key_Comma) << 0 << "-" << true;
        QTest::newRow("unknown key") << int(Qt::Key_unknown) << 0 << "-" << true;
        // Backspace and Delete store the empty string and report that empty text once through the
        // callback, keeping the focus.
        QTest::newRow("Backspace clears") << int(Qt::Key_Backspace) << 0 << "" << true;
        QTest::newRow("Delete clears") << int(Qt::Key_Delete) << 0 << "" << true;
        // Esc empties the field as well, but this is the only row where the focus leaves.
        QTest::newRow("Esc removes and leaves") << int(Qt::Key_Escape) << 0 << "" << false;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, stored);
        QFETCH(bool, keepsFocus);
        QWidget window;
        // A second focusable widget in the same window, so that after Esc the focus has somewhere
        // to go; nothing else touches it.
        auto *other = new QLineEdit(&window);
        Q_UNUSED(other);
        auto *field = new HotkeyEdit(&window);
        QStringList received;
        // Every reported text is appended, so the test can check both how many changes fired and
        // with what text.
        field->setChangeCallback([&received](const QString &text) { received.append(text); });
        // setText must not go through the callback: if it did, received would already hold "F2"
        // and every "-" row would fail.
        field->setText(QStringLiteral("F2"));
        window.show();
        // hasFocus only becomes true in an active window, so the window is activated and the focus
        // is polled with QTRY_VERIFY rather than read once.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());

        // Sent straight to the field, so the key and modifiers arrive exactly as given rather than
        // as a real keyboard would combine them.
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QApplication::sendEvent(field, &press);
        // Every key, refused or stored, is expected to be accepted by the field.
        QVERIFY(press.isAccepted());
        if (stored == QLatin1String("-")) {
            QVERIFY(received.isEmpty());
            QCOMPARE(field->text(), QStringLiteral("F2"));
        } else {
            // Exactly one callback carrying the stored text, not one per modifier or per
            // keystroke.
            QCOMPARE(received, QStringList{stored});
            QCOMPARE(field->text(), stored);
        }
        QCOMPARE(field->hasFocus(), keepsFocus);
    }

    // With Shift a digit arrives as the symbol above it: the field asks the keyboard layout which key was pressed.
    void shiftedKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Scan code handed to the lookup that this test installs; the lookup maps only 10 and 19
        // to keys.
        QTest::addColumn<quint32>("scanCode");
        QTest::addColumn<QString>("stored"); // "-" when the key changes nothing
        const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        // Key_Exclam with Ctrl+Shift and code 10: the lookup returns Key_1, so the field stores
        // "Ctrl+Shift+1" instead of a name for the symbol.
        QTest::newRow("Ctrl+Shift+1") << int(Qt::Key_Exclam) << ctrlShift << 10u << "Ctrl+Shift+1";
        QTest::newRow("Shift+0") << int(Qt::Key_ParenRight) << int(Qt::ShiftModifier) << 19u << "Shift+0";
        // Without Shift the symbol key is refused, just as punctuation is in keys().
        QTest::newRow("symbol key without Shift") << int(Qt::Key_Exclam) << int(Qt::ControlModifier) << 10u << "-";
        // Shift is held, but the lookup gives Key_unknown for code 61, so nothing is stored.
        QTest::newRow("shifted key the layout cannot name") << int(Qt::Key_Question) << ctrlShift << 61u << "-";
    }
    void shiftedKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(quint32, scanCode);
        QFETCH(QString, stored);
        // Maps code 10 to Key_1, code 19 to Key_0 and any other code to Key_unknown.
        HotkeyEdit::setUnshiftedKeyLookup([](quint32 code) {
            return code == 10 ? Qt::Key_1 : code == 19 ? Qt::Key_0 : Qt::Key_unknown;
        });
        // This field is never shown or focused, so the key handling is expected to work without a
        // window.
        HotkeyEdit field;
        QStringList received;
        field.setChangeCallback([&received](const QString &text) { received.append(text); });
        // This QKeyEvent constructor also takes the native scan code, virtual key and modifiers;
        // only the scan code reaches the lookup.
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), scanCode, 0, 0);
        QApplication::sendEvent(&field, &press);
        // Reset before any comparison, so a failing row cannot leave the lookup installed for the
        // tests that follow.
        HotkeyEdit::setUnshiftedKeyLookup(nullptr);
        QCOMPARE(received, stored == QLatin1String("-") ? QStringList() : QStringList{stored});
    }

    // Typing is not possible, focus comes by click and Tab, and the placeholder says whether it listens.
    void fieldSetUp()
    {
        QWidget window;
        auto *before = new QLineEdit(&window);
        auto *field = new HotkeyEdit(&window);
        // Read-only, so key presses cannot insert text; StrongFocus lets both Tab and a click give
        // the field focus.
        QVERIFY(field->isReadOnly());
        QCOMPARE(field->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(field->placeholderText(), QStringLiteral("Click, then press keys"));
        QVERIFY(field->toolTip().contains(QStringLiteral("Esc removes the shortcut")));
        // The spy is attached before the window is shown, so the very first focus-in is counted.
        QSignalSpy listening(field, &HotkeyEdit::listeningChanged);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        // Tab from the first QLineEdit moves to the field, which comes next in the default tab
        // order of creation.
        QTest::keyClick(before, Qt::Key_Tab);
        QTRY_VERIFY(field->hasFocus());
        QCOMPARE(field->placeholderText(), QStringLiteral("Press keys... (Esc removes)"));
        // Gaining focus emits listeningChanged exactly once, carrying true.
        QCOMPARE(listening.count(), 1);
        QCOMPARE(listening.at(0).at(0).toBool(), true);

        // Esc ends focus and listening together, and the placeholder returns to its idle text.
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!field->hasFocus());
        QCOMPARE(field->placeholderText(), QStringLiteral("Click, then press keys"));
        QCOMPARE(listening.last().at(0).toBool(), false);

        QTest::mouseClick(field, Qt::LeftButton);
        QTRY_VERIFY(field->hasFocus());
        // keyClicks sends the character "x" with Key_X as its key, and the field is expected to
        // keep the key name.
        QTest::keyClicks(field, QStringLiteral("x"));
        QCOMPARE(field->text(), QStringLiteral("X")); // a captured key, not typed text
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot as a test.
QTEST_MAIN(TestHotkeyEdit)
#include "tst_hotkeyedit.moc"
