#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

// QSettings turns a value written as "@Variant(...)" (or "@DateTime(...)") into a QVariant by reading the bytes
// inside as a QDataStream, and it does so for every value of a section as soon as any key of that section is read.
// Qt's stream readers reserve room for as many list elements as the stream claims before reading any, so one
// damaged or hostile line in the store ("\0\0\0\t\xff\xff\xff\xff", a list of four billion values) makes the
// program allocate gigabytes and end at start-up, every time. The screen finds such values in the file's text,
// read by the same rules as QSettings' INI reader, before QSettings decodes anything.
//
// A stream payload passes when it is well formed and made only of the kinds of values QSettings and this program
// store: numbers, booleans, characters, strings, byte arrays, dates and times, colours, and lists, string lists and
// maps of those, nested at most 16 deep, with every length inside the payload. Everything else (unknown or
// foreign types, lengths past the end, types named by text) fails.
namespace SettingsFileScreen {

struct Result {
    QByteArray text;          // the file without the lines whose values fail
    QStringList droppedLines; // those lines as they were written, in file order
};

// Screens the text of an INI file as QSettings reads it.
Result screen(QByteArrayView text);

// Whether one stream payload (the bytes after "@Variant(" or "@DateTime(") passes.
bool isSafePayload(QByteArrayView payload, bool dateTimeStream);

struct FileResult {
    QStringList droppedLines;
    bool keptAside = false; // the whole file as it was is in keptAsidePath
    bool replaced = false;  // the file now holds the screened text
};

// Screens the file in place: when a line fails, the whole file is first copied to keptAsidePath (created new, never
// overwritten), then the screened text replaces the file atomically, keeping its permissions. The file is replaced
// even when it could not be kept aside: the dropped lines cannot be read anyway, and left in place they would end
// every start.
FileResult screenFile(const QString &fileName, const QString &keptAsidePath);

} // namespace SettingsFileScreen
