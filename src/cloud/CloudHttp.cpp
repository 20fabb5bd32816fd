#include "cloud/CloudHttp.h"

#include "net/ReplySize.h"
#include "net/SecureUrl.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

namespace {

// Errors below 200 belong to the connection (refused, reset, TLS, proxy), not to the server's answer: whatever
// arrived is incomplete. Higher codes only mirror an HTTP error status, whose body is the server's message.
bool isTransportError(QNetworkReply::NetworkError error)
{
    const int code = static_cast<int>(error);
    return code > 0 && code < 200;
}

// GET follows redirects, but a request that carries credentials (the API key, a token) only within its own
// scheme, host and port: a redirect elsewhere fails like a lost connection, and the credentials stay home.
// Other methods follow none, so a write and its token never go anywhere but the address they were meant for.
QNetworkRequest::RedirectPolicy redirectPolicy(const QByteArray &method, const QNetworkRequest &request)
{
    if (method != "GET") {
        return QNetworkRequest::ManualRedirectPolicy;
    }
    if (request.hasRawHeader("Authorization") || request.hasRawHeader("apikey")) {
        return QNetworkRequest::SameOriginRedirectPolicy;
    }
    return QNetworkRequest::NoLessSafeRedirectPolicy;
}

} // namespace

CloudHttp::CloudHttp(QNetworkAccessManager *network, QObject *parent) : QObject(parent), m_network(network) {}

bool CloudHttp::isSecureUrl(const QUrl &url)
{
    return ::isSecureUrl(url);
}

void CloudHttp::send(const QByteArray &method, QNetworkRequest request, const QByteArray &body, Handler handler)
{
    if (!m_network || !isSecureUrl(request.url())) {
        QTimer::singleShot(0, this, [handler] { handler(CloudReply()); });
        return;
    }
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, redirectPolicy(method, request));
    QNetworkReply *reply = nullptr;
    if (method == "GET") {
        reply = m_network->get(request);
    } else if (method == "POST") {
        reply = m_network->post(request, body);
    } else if (method == "DELETE" && body.isEmpty()) {
        reply = m_network->deleteResource(request);
    } else {
        reply = m_network->sendCustomRequest(request, method, body);
    }

    // The reply is discarded as soon as it announces or delivers more than the limit.
    // Cut off replies (too large, too late) count as no answer at all.
    auto cutOff = std::make_shared<bool>(false);
    const qint64 limit = m_replyLimit;
    const auto checkSize = [reply, cutOff, limit] {
        if (!*cutOff && replyExceeds(reply, limit)) {
            *cutOff = true;
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, checkSize);
    connect(reply, &QNetworkReply::readyRead, reply, checkSize);

    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply, cutOff] {
        *cutOff = true;
        reply->abort();
    });
    deadline->start(m_timeoutMs);

    connect(reply, &QNetworkReply::finished, this, [reply, cutOff, handler] {
        reply->deleteLater();
        CloudReply result;
        if (!*cutOff && !isTransportError(reply->error())) {
            result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            result.body = reply->readAll();
        }
        handler(result);
    });
}
