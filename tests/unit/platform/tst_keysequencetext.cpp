/*
 * Table tests of KeySequenceText: parse reads a stored shortcut text into one key and a set of
 * modifiers, and format writes a key and modifiers back as text. Parsing is lenient, tolerating
 * case, blanks, order, unknown words and empty parts. Formatting names only some keys and writes
 * modifiers in a fixed order. Each text it writes is checked to read back as the same combination.
 */
#include "platform/KeySequenceText.h"

#include <QtTest>

Q_DECLARE_METATYPE(Qt::Key)

// The text form of a shortcut: how stored texts are read and how captured keys are written.
class TestKeySequenceText : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        const int ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
        QTest::newRow("empty") << "" << int(Qt::Key_unknown) << 0;
        QTest::newRow("lower case") << "ctrl+alt+b" << int(Qt::Key_B) << ctrlAlt;
        QTest::newRow("blanks around parts") << "Ctrl + Alt + B" << int(Qt::Key_B) << ctrlAlt;
        QTest::newRow("modifiers in any order") << "Alt+Ctrl+B" << int(Qt::Key_B) << ctrlAlt;
        QTest::newRow("modifier after the key") << "B+Shift" << int(Qt::Key_B) << int(Qt::ShiftModifier);
        QTest::newRow("no key") << "Ctrl+Alt" << int(Qt::Key_unknown) << ctrlAlt;
        // Only F1 to F24 are function keys; anything else after F gives no key, but the Ctrl
        // before it still counts.
        QTest::newRow("F25 is no key") << "Ctrl+F25" << int(Qt::Key_unknown) << int(Qt::ControlModifier);
        QTest::newRow("F0 is no key") << "Ctrl+F0" << int(Qt::Key_unknown) << int(Qt::ControlModifier);
        QTest::newRow("Fx is no key") << "Ctrl+Fx" << int(Qt::Key_unknown) << int(Qt::ControlModifier);
        QTest::newRow("F alone is the letter") << "F" << int(Qt::Key_F) << 0;
        QTest::newRow("f8 is the function key") << "f8" << int(Qt::Key_F8) << 0;
        QTest::newRow("F24") << "F24" << int(Qt::Key_F24) << 0;
        QTest::newRow("space") << "Shift+space" << int(Qt::Key_Space) << int(Qt::ShiftModifier);
        QTest::newRow("digit") << "Win+7" << int(Qt::Key_7) << int(Qt::MetaModifier);
        QTest::newRow("meta is win") << "meta+Q" << int(Qt::Key_Q) << int(Qt::MetaModifier);
        // With two keys in one text, the later one is kept.
        QTest::newRow("later key wins") << "A+B" << int(Qt::Key_B) << 0;
        QTest::newRow("empty parts dropped") << "Ctrl++K" << int(Qt::Key_K) << int(Qt::ControlModifier);
        QTest::newRow("unknown word ignored") << "Hyper+K" << int(Qt::Key_K) << 0;
        QTest::newRow("other character upper-cased") << "Ctrl+ä" << int(Qt::Key_Adiaeresis) << int(Qt::ControlModifier);
        QTest::newRow("punctuation kept") << "Alt+," << int(Qt::Key_Comma) << int(Qt::AltModifier);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        // Both outputs start from values no row expects, so a parse that leaves either untouched
        // fails, even for the empty text, which must give Key_unknown and no modifiers.
        Qt::Key parsedKey = Qt::Key_Escape;
        Qt::KeyboardModifiers parsedModifiers = Qt::KeypadModifier;
        // parse returns true for every row, including those that find no key.
        QVERIFY(KeySequenceText::parse(text, parsedKey, parsedModifiers));
        QCOMPARE(int(parsedKey), key);
        QCOMPARE(int(parsedModifiers), modifiers);
    }

    void format_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        const int all = Qt::MetaModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier;
        QTest::newRow("plain function key") << int(Qt::Key_F8) << 0 << "F8";
        // The modifiers are written as Ctrl, Alt, Shift, Win whatever flags are set, and Meta is
        // written as Win.
        QTest::newRow("fixed modifier order") << int(Qt::Key_B) << all << "Ctrl+Alt+Shift+Win+B";
        QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::ShiftModifier) << "Shift+Space";
        QTest::newRow("digit") << int(Qt::Key_0) << int(Qt::ControlModifier) << "Ctrl+0";
        // Keys that format cannot name give an empty string, even punctuation that parse accepts,
        // as the comma row of parse_data shows.
        QTest::newRow("arrow has no name") << int(Qt::Key_Left) << int(Qt::ControlModifier) << "";
        QTest::newRow("punctuation has no name") << int(Qt::Key_Comma) << 0 << "";
    }
    void format()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QCOMPARE(KeySequenceText::format(static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers)), text);
        // Empty results are skipped, since an empty text parses to no key and could not match.
        if (!text.isEmpty()) {
            // What is written reads back as the same combination.
            Qt::Key parsedKey = Qt::Key_unknown;
            Qt::KeyboardModifiers parsedModifiers;
            KeySequenceText::parse(text, parsedKey, parsedModifiers);
            QCOMPARE(int(parsedKey), key);
            QCOMPARE(int(parsedModifiers), modifiers);
        }
    }
};

// No application object is created: both functions are called directly.
QTEST_APPLESS_MAIN(TestKeySequenceText)
#include "tst_keysequencetext.moc"
