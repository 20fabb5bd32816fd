// pseudo-translate: reads a Qt Linguist catalogue (.ts) and writes one in which every message is "translated" into a
// visibly marked, accented form ("Open" -> "⟦Öþéñ⟧"), keeping what the program fills in or reads: %1, %n, %L1
// placeholders, "&" shortcut letters and "&&", HTML tags and entities. Compiled with lrelease, it shows on screen
// which texts went through Qt's translation and which did not.
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QList>
#include <QSaveFile>
#include <QString>
#include <QTextStream>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// One message as read: source text, optional comment and whether it has plural forms; any
// translation in the input is not kept.
struct Message {
    QString source;
    QString comment;
    bool numerus = false;
};

struct Context {
    QString name;
    QList<Message> messages;
};

// Swaps a fixed set of Latin letters for accented look-alikes; any other character comes back
// unchanged, so the text stays readable.
QChar accented(QChar c)
{
    static const QHash<QChar, QChar> map = {{u'a', u'å'}, {u'c', u'ç'}, {u'e', u'é'}, {u'i', u'ï'}, {u'n', u'ñ'},
                                            {u'o', u'ö'}, {u'p', u'þ'}, {u'u', u'ü'}, {u'y', u'ý'}, {u'A', u'Å'},
                                            {u'C', u'Ç'}, {u'E', u'É'}, {u'I', u'Ï'}, {u'N', u'Ñ'}, {u'O', u'Ö'},
                                            {u'U', u'Ü'}, {u'Y', u'Ý'}};
    return map.value(c, c);
}

// Length of what starts at `i` and must be kept as it is (0: an ordinary character).
int keptLength(const QString &text, int i)
{
    const int size = static_cast<int>(text.size());
    const QChar c = text.at(i);
    // "%n" keeps 2 characters and "%Ln" keeps 3. "%L1" skips the L, so end moves from i+2 to i+3
    // and 3 is returned; "%12" also gives 3. A "%" followed by neither n nor a digit returns 0 and
    // is accented like any character.
    if (c == u'%') {
        int end = i + 1;
        if (end < size && text.at(end) == u'L') {
            ++end;
        }
        if (end < size && text.at(end) == u'n') {
            return end + 1 - i;
        }
        const int digits = end;
        while (end < size && text.at(end).isDigit()) {
            ++end;
        }
        return end > digits ? end - i : 0;
    }
    // A tag starts with "<" and a letter or "/" and runs to the next ">", so "<b>" gives 3. A "<"
    // with no later ">" is ordinary, as is "< 5".
    if (c == u'<' && i + 1 < size && (text.at(i + 1).isLetter() || text.at(i + 1) == u'/')) {
        const int close = static_cast<int>(text.indexOf(u'>', i));
        return close < 0 ? 0 : close + 1 - i;
    }
    // "&amp;" and "&#39;" end in ";" after at least one letter, digit or "#", giving 5. "&File"
    // has no ";" after the word, so only "&F" (2) is kept; "&&" also gives 2. A "&" in the last
    // position falls through to 0.
    if (c == u'&' && i + 1 < size) {
        int end = i + 1;
        while (end < size && (text.at(end).isLetterOrNumber() || text.at(end) == u'#')) {
            ++end;
        }
        if (end < size && end > i + 1 && text.at(end) == u';') {
            return end + 1 - i; // an entity such as &amp;
        }
        return 2; // "&&" or a shortcut letter, kept so that the shortcut stays the same
    }
    return 0;
}

// Copies each kept span whole and accents everything else, left to right, then brackets the
// result; an empty source becomes just "⟦⟧".
QString pseudo(const QString &source)
{
    QString result = QStringLiteral("⟦");
    const int size = static_cast<int>(source.size());
    for (int i = 0; i < size;) {
        const int kept = keptLength(source, i);
        if (kept > 0) {
            result += source.mid(i, kept);
            i += kept;
        } else {
            result += accented(source.at(i));
            ++i;
        }
    }
    return result + QStringLiteral("⟧");
}

// Matches start elements by tag name alone. Each name, message, source and comment is attached to
// the latest context and message; one that arrives before any context, or before any message, is
// skipped. Other elements are dropped, existing translations among them. Contexts are appended to
// the caller's list.
bool readCatalogue(const QString &path, QList<Context> &contexts, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == QLatin1String("context")) {
            contexts.append(Context());
        } else if (xml.name() == QLatin1String("name") && !contexts.isEmpty()) {
            contexts.last().name = xml.readElementText();
        } else if (xml.name() == QLatin1String("message") && !contexts.isEmpty()) {
            Message message;
            message.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            contexts.last().messages.append(message);
        } else if (xml.name() == QLatin1String("source") && !contexts.isEmpty() &&
                   !contexts.last().messages.isEmpty()) {
            contexts.last().messages.last().source = xml.readElementText();
        } else if (xml.name() == QLatin1String("comment") && !contexts.isEmpty() &&
                   !contexts.last().messages.isEmpty()) {
            contexts.last().messages.last().comment = xml.readElementText();
        }
    }
    // On malformed XML, the contexts read so far stay in the list, but false makes main stop
    // before writing.
    if (xml.hasError()) {
        error = xml.errorString();
        return false;
    }
    return true;
}

bool writeCatalogue(const QString &path, const QList<Context> &contexts, QString &error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed run
    // leaves an earlier output file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE TS>"));
    xml.writeStartElement(QStringLiteral("TS"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
    // English has two plural forms; both are filled.
    xml.writeAttribute(QStringLiteral("language"), QStringLiteral("en"));
    for (const Context &context : contexts) {
        xml.writeStartElement(QStringLiteral("context"));
        xml.writeTextElement(QStringLiteral("name"), context.name);
        for (const Message &message : context.messages) {
            xml.writeStartElement(QStringLiteral("message"));
            if (message.numerus) {
                xml.writeAttribute(QStringLiteral("numerus"), QStringLiteral("yes"));
            }
            xml.writeTextElement(QStringLiteral("source"), message.source);
            if (!message.comment.isEmpty()) {
                xml.writeTextElement(QStringLiteral("comment"), message.comment);
            }
            xml.writeStartElement(QStringLiteral("translation"));
            // Both plural forms get the same pseudo text, built from the singular source.
            if (message.numerus) {
                xml.writeTextElement(QStringLiteral("numerusform"), pseudo(message.source));
                xml.writeTextElement(QStringLiteral("numerusform"), pseudo(message.source));
            } else {
                // writeCharacters escapes "<" and "&", so the tags and entities kept by pseudo
                // read back as the same text in lrelease.
                xml.writeCharacters(pseudo(message.source));
            }
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream err(stderr);
    // arguments() includes the program name, so two paths make three entries; exit code 2 marks
    // wrong usage and 1 a read or write failure.
    if (arguments.size() != 3) {
        err << "usage: pseudo-translate <catalogue.ts> <pseudo.ts>\n";
        return 2;
    }
    QList<Context> contexts;
    QString error;
    if (!readCatalogue(arguments.at(1), contexts, error)) {
        err << "cannot read " << arguments.at(1) << ": " << error << "\n";
        return 1;
    }
    if (!writeCatalogue(arguments.at(2), contexts, error)) {
        err << "cannot write " << arguments.at(2) << ": " << error << "\n";
        return 1;
    }
    return 0;
}
