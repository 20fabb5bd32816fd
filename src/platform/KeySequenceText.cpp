/*
 * Converts shortcuts between their text form and Qt key and modifier values. parse() accepts loose
 * input and never reports failure; format() writes only the canonical form, using keyName() for
 * the key. A text that is parsed and then formatted again comes out with its modifiers in the
 * order Ctrl, Alt, Shift, Win, and with Meta spelled Win.
 */
#include "platform/KeySequenceText.h"

#include <QStringList>

namespace KeySequenceText {

bool parse(const QString &text, Qt::Key &key, Qt::KeyboardModifiers &modifiers)
{
    key = Qt::Key_unknown;
    modifiers = Qt::NoModifier;
    // An empty text is valid and means no shortcut: the key is unknown and there are no modifiers.
    if (text.isEmpty()) {
        return true;
    }
    // Because empty parts are skipped, "Ctrl++B" reads as Ctrl+B, and the plus key itself cannot
    // be written.
    const QStringList parts = text.split(QLatin1Char('+'), Qt::SkipEmptyParts);
    for (const QString &raw : parts) {
        const QString part = raw.trimmed();
        if (part.compare(QLatin1String("Ctrl"), Qt::CaseInsensitive) == 0) {
            modifiers |= Qt::ControlModifier;
        } else if (part.compare(QLatin1String("Alt"), Qt::CaseInsensitive) == 0) {
            modifiers |= Qt::AltModifier;
        } else if (part.compare(QLatin1String("Shift"), Qt::CaseInsensitive) == 0) {
            modifiers |= Qt::ShiftModifier;
        } else if (part.compare(QLatin1String("Win"), Qt::CaseInsensitive) == 0 ||
                   part.compare(QLatin1String("Meta"), Qt::CaseInsensitive) == 0) {
            modifiers |= Qt::MetaModifier;
        } else if (part.size() > 1 && (part.at(0) == QLatin1Char('F') || part.at(0) == QLatin1Char('f'))) {
            bool ok = false;
            const int number = part.mid(1).toInt(&ok, 10);
            if (ok && number >= 1 && number <= 24) {
                key = static_cast<Qt::Key>(Qt::Key_F1 + number - 1);
            }
        } else if (part.compare(QLatin1String("Space"), Qt::CaseInsensitive) == 0) {
            key = Qt::Key_Space;
        } else if (part.size() == 1) {
            // Qt's key codes for printable characters are their upper-case code points.
            key = static_cast<Qt::Key>(part.at(0).toUpper().unicode());
        }
    }
    return true;
}

QString keyName(int key)
{
    // This relies on Key_F1 through Key_F24 being consecutive values in Qt.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    }
    if (key == Qt::Key_Space) {
        return QStringLiteral("Space");
    }
    // For A to Z and 0 to 9, Qt's key value is the character's code, so QChar(key) gives its text;
    // every other key gets no name.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        return QString(QChar(key));
    }
    return {};
}

QString format(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    const QString name = keyName(key);
    // A key without a name gives no text at all, even when modifiers are set; a key such as "!"
    // that parse() accepted therefore formats to empty.
    if (name.isEmpty()) {
        return {};
    }
    QString text;
    if (modifiers & Qt::ControlModifier) {
        text += QLatin1String("Ctrl+");
    }
    if (modifiers & Qt::AltModifier) {
        text += QLatin1String("Alt+");
    }
    if (modifiers & Qt::ShiftModifier) {
        text += QLatin1String("Shift+");
    }
    if (modifiers & Qt::MetaModifier) {
        text += QLatin1String("Win+");
    }
    return text + name;
}

} // namespace KeySequenceText
