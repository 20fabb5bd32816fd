#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <functional>

class QNetworkAccessManager;
class QUrl;

// One finished request: the HTTP status (0 when no complete answer arrived: no connection, time-out,
// aborted, or a reply larger than the limit) and the body (empty in those cases).
struct CloudReply {
    int status = 0;
    QByteArray body;
    bool succeeded() const { return status >= 200 && status <= 299; }
};

// Carries the cloud client's requests. Every request ends in exactly one call of its handler, on the event
// loop: a server that accepts the connection and never answers is cut off after the time-out, and a reply
// is read only up to a size limit. Requests to anything but HTTPS (or plain HTTP to this computer's
// loopback address, for tests and local development) are never sent.
class CloudHttp : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(const CloudReply &)>;

    static constexpr int kDefaultTimeoutMs = 30000;
    static constexpr qint64 kDefaultReplyLimit = 1024 * 1024;

    explicit CloudHttp(QNetworkAccessManager *network, QObject *parent = nullptr);

    // A whole request (connection, request and reply) must finish within this time.
    void setTimeoutMs(int milliseconds) { m_timeoutMs = milliseconds; }
    int timeoutMs() const { return m_timeoutMs; }
    void setReplyLimit(qint64 bytes) { m_replyLimit = bytes; }
    qint64 replyLimit() const { return m_replyLimit; }

    // GET follows redirects unless they lead from HTTPS to HTTP, and a GET with credentials (an "apikey" or
    // "Authorization" header) only to its own scheme, host and port; other methods follow none, so a write and
    // its token never go anywhere but the address they were meant for. A refused redirect ends as no answer.
    void send(const QByteArray &method, QNetworkRequest request, const QByteArray &body, Handler handler);

    // HTTPS, or HTTP to 127.0.0.1, ::1 or localhost.
    static bool isSecureUrl(const QUrl &url);

private:
    QPointer<QNetworkAccessManager> m_network;
    int m_timeoutMs = kDefaultTimeoutMs;
    qint64 m_replyLimit = kDefaultReplyLimit;
};
