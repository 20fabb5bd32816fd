#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariantList>

// Reading the backend's JSON replies. Nothing here trusts the reply: text that does not parse, or parses to
// the wrong type, reads as empty.
namespace CloudJson {

// The document's object; an empty object when the text is not a JSON object.
QJsonObject parseObject(const QByteArray &text);
// The document's array; an empty array when the text is not a JSON array.
QJsonArray parseArray(const QByteArray &text);
// Whether the text is a JSON array at all (an empty array included).
bool isArray(const QByteArray &text);
// The object elements of an array as variant maps, in order; other elements are skipped.
QVariantList toVariantList(const QJsonArray &array);
// The member as text when it is a string; empty otherwise.
QString stringMember(const QJsonObject &object, const QString &key);
// The failure text of a data request: the error body's "message" when non-empty, else the fallback with the
// HTTP status filled in for its "%1".
QString failureMessage(const QByteArray &body, const QString &fallback, int status);

} // namespace CloudJson
