#include "RecordingNetworkAccessManager.h"

#include <QNetworkRequest>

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
        method = request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
        break;
    }
    sent.append(method + ' ' + request.url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority));
    return QNetworkAccessManager::createRequest(op, request, outgoingData);
}
