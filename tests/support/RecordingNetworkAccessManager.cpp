/*
 * Notes each outgoing request as "METHOD path?query" in `sent`, in the order the program creates
 * it, then hands it to the base manager. It also counts the replies that have not yet finished,
 * which `waitUntilAnswered` polls.
 */
#include "RecordingNetworkAccessManager.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>

QNetworkReply *RecordingNetworkAccessManager::createRequest(Operation op, const QNetworkRequest &request,
                                                            QIODevice *outgoingData)
{
    QByteArray method;
    switch (op) {
    case GetOperation:
        method = "GET";
        break;
    case PostOperation:
        method = "POST";
        break;
    case PutOperation:
        method = "PUT";
        break;
    case DeleteOperation:
        method = "DELETE";
        break;
    case HeadOperation:
        method = "HEAD";
        break;
    default:
        // Verbs without their own operation arrive here, with the verb taken from the request's
        // custom-verb attribute; an operation with no such attribute records an empty method.
        method = request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
        break;
    }
    // Removing scheme and authority leaves the encoded path and query only.
    sent.append(method + ' ' + request.url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority));
    QNetworkReply *reply = QNetworkAccessManager::createRequest(op, request, outgoingData);
    ++m_unanswered;
    // Attached before the reply reaches the caller, so this handler is connected ahead of any the
    // program adds.
    connect(reply, &QNetworkReply::finished, this, [this] { --m_unanswered; });
    return reply;
}

bool RecordingNetworkAccessManager::waitUntilAnswered(int timeoutMs)
{
    // Processes events while polling; false when the count has not reached zero within the
    // time-out.
    return QTest::qWaitFor([this] { return m_unanswered == 0; }, timeoutMs);
}
