/*
 * Parses backend reply bodies with QJsonDocument. Parse failures and wrong top-level types become
 * empty objects, arrays or strings, and an error body's message becomes the failure text.
 */
#include "cloud/CloudJson.h"

#include <QJsonDocument>
#include <QJsonValue>

namespace CloudJson {

QJsonObject parseObject(const QByteArray &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    // A parse error also lands here, because an invalid document is not an object.
    return document.isObject() ? document.object() : QJsonObject();
}

QJsonArray parseArray(const QByteArray &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    return document.isArray() ? document.array() : QJsonArray();
}

bool isArray(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).isArray();
}

QVariantList toVariantList(const QJsonArray &array)
{
    QVariantList list;
    for (const QJsonValue &value : array) {
        if (value.isObject()) {
            list.append(value.toObject().toVariantMap());
        }
    }
    return list;
}

QString stringMember(const QJsonObject &object, const QString &key)
{
    return object.value(key).toString();
}

QString failureMessage(const QByteArray &body, const QString &fallback, int status)
{
    const QString message = stringMember(parseObject(body), QStringLiteral("message"));
    // For example, the fallback "Request failed (%1)" with status 500 and a body without a message
    // gives "Request failed (500)".
    return message.isEmpty() ? fallback.arg(status) : message;
}

} // namespace CloudJson
