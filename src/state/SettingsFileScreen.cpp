#include "state/SettingsFileScreen.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace SettingsFileScreen {

namespace {

// Type numbers as the streams QSettings writes carry them (Qt 4 numbering for "@Variant(", Qt 5 for
// "@DateTime("; the two agree on every type below).
enum StreamType : quint32 {
    Invalid = 0,
    Bool = 1,
    Int = 2,
    UInt = 3,
    LongLong = 4,
    ULongLong = 5,
    Double = 6,
    Char = 7,
    VariantMap = 8,
    VariantList = 9,
    String = 10,
    StringList = 11,
    ByteArray = 12,
    Date = 14,
    Time = 15,
    DateTime = 16,
    VariantHash = 28,
    Color = 67,
};

constexpr int kMaxDepth = 16;

// Walks a stream payload the way QDataStream would read it, without building anything.
class PayloadWalker {
public:
    PayloadWalker(QByteArrayView payload, bool qt5Stream) : m_data(payload), m_qt5(qt5Stream) {}

    bool walkVariant(int depth)
    {
        quint32 type = 0;
        if (depth > kMaxDepth || !readUInt32(type)) {
            return false;
        }
        // Streams from Qt 4.2 on carry a null flag after the type.
        if (m_qt5 && !skip(1)) {
            return false;
        }
        switch (type) {
        case Invalid:
            // A Qt 4 stream writes an empty string after an invalid value.
            return m_qt5 || walkString();
        case Bool:
            return skip(1);
        case Int:
        case UInt:
        case Time:
            return skip(4);
        case LongLong:
        case ULongLong:
        case Double:
            return skip(8);
        case Char:
            return skip(2);
        case Date:
            return skip(m_qt5 ? 8 : 4);
        case DateTime:
            return walkDateTime();
        case Color:
            return skip(11); // colour model, then alpha, red, green, blue and padding as 16-bit numbers
        case String:
            return walkString();
        case ByteArray:
            return walkByteArray();
        case StringList:
            return walkElements(4, depth, [this](int) { return walkString(); });
        case VariantList:
            return walkElements(4, depth, [this](int d) { return walkVariant(d); });
        case VariantMap:
        case VariantHash:
            return walkElements(8, depth, [this](int d) { return walkString() && walkVariant(d); });
        default:
            return false;
        }
    }

private:
    bool skip(qsizetype bytes)
    {
        if (m_data.size() - m_pos < bytes) {
            return false;
        }
        m_pos += bytes;
        return true;
    }

    bool readUInt32(quint32 &value)
    {
        if (m_data.size() - m_pos < 4) {
            return false;
        }
        const auto *bytes = reinterpret_cast<const uchar *>(m_data.data() + m_pos);
        value = quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | quint32(bytes[3]);
        m_pos += 4;
        return true;
    }

    // A length of 0xffffffff stands for a null string or array.
    bool walkString()
    {
        quint32 bytes = 0;
        if (!readUInt32(bytes)) {
            return false;
        }
        return bytes == 0xffffffffu || (bytes % 2 == 0 && skip(bytes));
    }

    bool walkByteArray()
    {
        quint32 bytes = 0;
        if (!readUInt32(bytes)) {
            return false;
        }
        return bytes == 0xffffffffu || skip(bytes);
    }

    bool walkDateTime()
    {
        if (!skip(m_qt5 ? 8 + 4 : 4 + 4) || !skip(1)) {
            return false;
        }
        if (!m_qt5) {
            return true;
        }
        // Local time, UTC, or an offset from UTC that follows; a time zone by name is not accepted.
        const char timeKind = m_data.at(m_pos - 1);
        return timeKind == 0 || timeKind == 1 || (timeKind == 2 && skip(4));
    }

    // The count comes first; an element takes at least minimumBytes, so a count that the rest of the payload could
    // not hold fails before anything reserves room for it.
    template <typename Walk> bool walkElements(qsizetype minimumBytes, int depth, Walk walk)
    {
        quint32 count = 0;
        if (!readUInt32(count) || qsizetype(count) > (m_data.size() - m_pos) / minimumBytes) {
            return false;
        }
        for (quint32 i = 0; i < count; ++i) {
            if (!walk(depth + 1)) {
                return false;
            }
        }
        return true;
    }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    bool m_qt5;
};

enum CharClass : uchar { Space = 0x1, Special = 0x2 };

uchar charClass(char ch)
{
    switch (ch) {
    case '\t':
    case ' ':
        return Space;
    case '\n':
    case '\r':
        return Space | Special;
    case '"':
    case ';':
    case '=':
    case '\\':
        return Special;
    default:
        return 0;
    }
}

struct IniLine {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype equals = -1; // in the data, -1 when the line has none outside quotes
};

// The next logical line from pos on, by QSettings' rules: leading white space and comment lines are skipped, a
// quoted part and an escaped line break continue the line, and an unquoted ';' ends it.
bool nextLine(QByteArrayView data, qsizetype &pos, IniLine &line)
{
    const qsizetype size = data.size();
    bool inQuotes = false;
    line.equals = -1;
    line.start = pos;
    while (line.start < size && (charClass(data.at(line.start)) & Space)) {
        ++line.start;
    }
    qsizetype i = line.start;
    while (i < size) {
        const char ch = data.at(i);
        ++i;
        if (!(charClass(ch) & Special)) {
            continue;
        }
        if (ch == '=') {
            if (!inQuotes && line.equals == -1) {
                line.equals = i - 1;
            }
        } else if (ch == '\n' || ch == '\r') {
            if (i == line.start + 1) {
                ++line.start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (ch == '\\') {
            if (i < size) {
                const char escaped = data.at(i++);
                if (i < size) {
                    const char next = data.at(i);
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n')) {
                        ++i;
                    }
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else { // ';'
            if (i == line.start + 1) {
                while (i < size && data.at(i) != '\n' && data.at(i) != '\r') {
                    ++i;
                }
                while (i < size && (charClass(data.at(i)) & Space)) {
                    ++i;
                }
                line.start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line.length = i - line.start;
    return line.length > 0;
}

int hexValue(char ch)
{
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    return -1;
}

int octalValue(char ch)
{
    return ch >= '0' && ch <= '7' ? ch - '0' : -1;
}

void chopTrailingBlanks(QString &text, qsizetype limit)
{
    while (text.size() > limit && (text.endsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char('\t')))) {
        text.chop(1);
    }
}

// A value's text unescaped by QSettings' rules into its strings: one, or several when an unquoted comma makes
// it a list.
QStringList unescapedValue(QByteArrayView text)
{
    QStringList list;
    QString current;
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    const qsizetype size = text.size();
    qsizetype i = 0;
    qsizetype chopLimit = 0;
    const auto skipBlanks = [&] {
        while (i < size && (text.at(i) == ' ' || text.at(i) == '\t')) {
            ++i;
        }
    };
    skipBlanks();
    chopLimit = current.size();
    bool ended = false; // left the way QSettings does on an escape cut off by the end: without trimming
    while (i < size && !ended) {
        const char ch = text.at(i);
        if (ch == '\\') {
            ++i;
            if (i >= size) {
                ended = true;
                break;
            }
            const char code = text.at(i++);
            static const char named[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                            {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                            {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            bool isNamed = false;
            for (const auto &entry : named) {
                if (code == entry[0]) {
                    current += QLatin1Char(entry[1]);
                    isNamed = true;
                    break;
                }
            }
            if (isNamed) {
                chopLimit = current.size();
                continue;
            }
            const bool hex = code == 'x';
            if (hex && i >= size) {
                ended = true;
                break;
            }
            if ((hex && hexValue(text.at(i)) >= 0) || octalValue(code) >= 0) {
                // The digits run on as long as they last; the value wraps at 16 bits as QSettings' does.
                char16_t value = hex ? 0 : char16_t(octalValue(code));
                const int base = hex ? 16 : 8;
                while (i < size) {
                    const int digit = hex ? hexValue(text.at(i)) : octalValue(text.at(i));
                    if (digit < 0) {
                        break;
                    }
                    value = char16_t(value * base + digit);
                    ++i;
                }
                current += QChar(value);
                if (i >= size) {
                    ended = true;
                    break;
                }
                chopLimit = current.size();
                continue;
            }
            if (code == '\n' || code == '\r') {
                if (i < size && (text.at(i) == '\n' || text.at(i) == '\r') && text.at(i) != code) {
                    ++i;
                }
            }
            // Any other escaped character is dropped.
            chopLimit = current.size();
        } else if (ch == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                chopLimit = current.size();
            }
        } else if (ch == ',' && !inQuotes) {
            if (!quoted) {
                chopTrailingBlanks(current, chopLimit);
            }
            isList = true;
            list.append(current);
            current.clear();
            quoted = false;
            ++i;
            skipBlanks();
            chopLimit = current.size();
        } else {
            qsizetype j = i + 1;
            while (j < size && text.at(j) != '\\' && text.at(j) != '"' && text.at(j) != ',') {
                ++j;
            }
            current += fromUtf8(text.sliced(i, j - i));
            i = j;
        }
    }
    if (!ended && !quoted) {
        chopTrailingBlanks(current, chopLimit);
    }
    if (!isList) {
        return {current};
    }
    list.append(current);
    return list;
}

// Whether QSettings would read this string as a stream, and if so whether its payload passes.
bool isSafeString(const QString &value)
{
    if (!value.endsWith(QLatin1Char(')'))) {
        return true;
    }
    if (value.startsWith(QLatin1String("@Variant("))) {
        return isSafePayload(QStringView(value).sliced(9).toLatin1(), false);
    }
    if (value.startsWith(QLatin1String("@DateTime("))) {
        return isSafePayload(QStringView(value).sliced(10).toLatin1(), true);
    }
    return true;
}

bool isSafeValue(QByteArrayView text)
{
    const QStringList strings = unescapedValue(text);
    if (strings.size() == 1) {
        return isSafeString(strings.first());
    }
    // A list is read element by element as values only when one element starts with a single '@'.
    const bool asValues = std::any_of(strings.begin(), strings.end(), [](const QString &element) {
        return element.startsWith(QLatin1Char('@')) && !element.startsWith(QLatin1String("@@"));
    });
    return !asValues || std::all_of(strings.begin(), strings.end(), isSafeString);
}

} // namespace

bool isSafePayload(QByteArrayView payload, bool dateTimeStream)
{
    return PayloadWalker(payload, dateTimeStream).walkVariant(0);
}

Result screen(QByteArrayView text)
{
    Result result;
    // A byte order mark is skipped before the lines are read.
    const qsizetype offset = text.startsWith("\xef\xbb\xbf") ? 3 : 0;
    const QByteArrayView data = text.sliced(offset);
    QList<IniLine> dropped;
    qsizetype pos = 0;
    IniLine line;
    while (nextLine(data, pos, line)) {
        const QByteArrayView lineText = data.sliced(line.start, line.length);
        if (lineText.startsWith('[') || line.equals < 0) {
            continue;
        }
        if (!isSafeValue(data.sliced(line.equals + 1, line.start + line.length - line.equals - 1))) {
            dropped.append(line);
            result.droppedLines.append(QString::fromUtf8(lineText));
        }
    }
    if (dropped.isEmpty()) {
        result.text = text.toByteArray();
        return result;
    }
    // Only the lines themselves go: the line breaks around them stay, so every other line reads as before.
    qsizetype from = 0;
    for (const IniLine &gone : std::as_const(dropped)) {
        result.text += text.sliced(from, offset + gone.start - from);
        from = offset + gone.start + gone.length;
    }
    result.text += text.sliced(from);
    return result;
}

FileResult screenFile(const QString &fileName, const QString &keptAsidePath)
{
    FileResult result;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return result;
    }
    const QByteArray original = file.readAll();
    file.close();
    Result screened = screen(original);
    if (screened.droppedLines.isEmpty()) {
        return result;
    }
    // Screening what is left again finds nothing; should it ever, that is dropped as well rather than read.
    for (int pass = 0; pass < 4; ++pass) {
        Result again = screen(screened.text);
        if (again.droppedLines.isEmpty()) {
            break;
        }
        screened.text = again.text;
        screened.droppedLines += again.droppedLines;
    }
    result.droppedLines = screened.droppedLines;

    QFile aside(keptAsidePath);
    if (aside.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        result.keptAside = aside.write(original) == original.size() && aside.flush();
        aside.close();
        if (!result.keptAside) {
            aside.remove();
        }
    }
    QSaveFile replacement(fileName);
    result.replaced = replacement.open(QIODevice::WriteOnly) &&
                      replacement.write(screened.text) == screened.text.size() && replacement.commit();
    return result;
}

} // namespace SettingsFileScreen
