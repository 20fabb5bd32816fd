#pragma once

#include <QByteArray>
#include <QString>

// JSON written with single quotes in test code, e.g. jsonText("{'a':[1,'x']}"). Test files avoid raw string
// literals because moc reads them as ordinary strings and loses its way at quotes or "//" inside them.
inline QByteArray jsonText(const char *text)
{
    QByteArray json(text);
    json.replace('\'', '"');
    return json;
}

inline QString jsonString(const char *text)
{
    return QString::fromUtf8(jsonText(text));
}
