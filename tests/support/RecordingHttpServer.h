#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTcpServer>
#include <QUrl>
#include <functional>

class QTcpSocket;

// One request as it reached the server.
struct RecordedRequest {
    QByteArray method;
    QByteArray target; // path and query exactly as sent, e.g. "/rest/v1/devices?select=a,b"
    QByteArray path;
    QByteArray query;
    QList<QPair<QByteArray, QByteArray>> headers; // names in lower case, in order
    QByteArray body;

    // The value of the named header (any case); empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    QJsonObject jsonBody() const;
    // "METHOD target", handy for comparing sequences.
    QByteArray line() const { return method + ' ' + target; }
};

// What the server answers.
struct CannedResponse {
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    bool neverAnswer = false; // accept the request and stay silent
    int delayMs = 0;
    // Slow and broken transfers: the body in pieces of `chunkBytes`, one every `chunkIntervalMs`; no
    // Content-Length (the end of the body is the end of the connection); or only the headers and the first
    // `stallAfterBytes` bytes of the body, then silence.
    int chunkBytes = 0;
    int chunkIntervalMs = 0;
    bool unknownLength = false;
    qint64 stallAfterBytes = -1;

    static CannedResponse json(int status, const QByteArray &body);
    static CannedResponse silent();
};

// An HTTP/1.1 server on 127.0.0.1 inside the test process. It records every request and answers from
// routes (method and path without the query): each route holds a queue of answers, the last of which repeats.
// A request without a route gets 404 with {"message":"no route"}.
class RecordingHttpServer : public QObject {
    Q_OBJECT

public:
    RecordingHttpServer();
    ~RecordingHttpServer() override;

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    // http://127.0.0.1:<port><path>
    QUrl url(const QString &path = QString()) const;

    void route(const QByteArray &method, const QByteArray &path, const QList<CannedResponse> &answers);
    void route(const QByteArray &method, const QByteArray &path, int status, const QByteArray &body);
    // A route whose answer depends on the request (a stand-in that keeps state); it takes precedence over the
    // canned answers of the same method and path.
    using Responder = std::function<CannedResponse(const RecordedRequest &)>;
    void respond(const QByteArray &method, const QByteArray &path, const Responder &responder);

    const QList<RecordedRequest> &requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QByteArray &method, const QByteArray &path) const;
    QList<QByteArray> requestLines() const;
    void clearRequests() { m_requests.clear(); }
    // Runs the event loop until `count` requests in all have arrived; false after the time-out.
    bool waitForRequests(int count, int timeoutMs = 5000);

signals:
    void requestReceived(const RecordedRequest &request);

private:
    void onNewConnection();
    void readFrom(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const RecordedRequest &request);

    QTcpServer m_server;
    QHash<QByteArray, QList<CannedResponse>> m_routes;
    QHash<QByteArray, Responder> m_responders;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<RecordedRequest> m_requests;
};
