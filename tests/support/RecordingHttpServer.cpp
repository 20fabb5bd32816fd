/*
 * A small HTTP/1.1 server on a free local port that records every request and answers from canned
 * tables. Requests are parsed from per-socket buffers, several to one connection, using
 * Content-Length for the body. Each request is recorded, announced, then answered. A responder
 * function for the same method and path wins over a routed list, and anything unrouted gets 404.
 * Responses can be delayed, split into timed pieces, cut short, left open, or never sent, so that
 * client time-outs and partial reads can be tested.
 */
#include "RecordingHttpServer.h"

#include <QJsonDocument>
#include <QPointer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

namespace {

// Only the phrase varies. Unlisted codes get the generic "Status", which clients ignore.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    // Header names are stored lowercased, so the lookup is case-insensitive. The first header with
    // that name wins, and a missing one gives an empty array.
    const QByteArray wanted = name.toLower();
    for (const auto &entry : headers) {
        if (entry.first == wanted) {
            return entry.second;
        }
    }
    return QByteArray();
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    const QByteArray wanted = name.toLower();
    for (const auto &entry : headers) {
        if (entry.first == wanted) {
            return true;
        }
    }
    return false;
}

QJsonObject RecordedRequest::jsonBody() const
{
    // A body that is not a JSON object gives an empty object.
    return QJsonDocument::fromJson(body).object();
}

CannedResponse CannedResponse::json(int status, const QByteArray &body)
{
    CannedResponse response;
    response.status = status;
    response.body = body;
    return response;
}

CannedResponse CannedResponse::silent()
{
    CannedResponse response;
    // Such a response is never written, so the client only ends by its own time-out or abort.
    response.neverAnswer = true;
    return response;
}

RecordingHttpServer::RecordingHttpServer()
{
    connect(&m_server, &QTcpServer::newConnection, this, &RecordingHttpServer::onNewConnection);
    // Port 0 lets the system pick a free port, so parallel tests do not collide.
    m_server.listen(QHostAddress::LocalHost, 0);
}

RecordingHttpServer::~RecordingHttpServer()
{
    m_server.close();
}

QUrl RecordingHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void RecordingHttpServer::route(const QByteArray &method, const QByteArray &path, const QList<CannedResponse> &answers)
{
    // The key is "METHOD path" without a query string. Routing the same key again replaces the
    // earlier answers.
    m_routes.insert(method + ' ' + path, answers);
}

void RecordingHttpServer::route(const QByteArray &method, const QByteArray &path, int status, const QByteArray &body)
{
    route(method, path, {CannedResponse::json(status, body)});
}

QList<RecordedRequest> RecordingHttpServer::requestsTo(const QByteArray &method, const QByteArray &path) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest &request : m_requests) {
        // Compares the path without its query, so "/x?a=1" and "/x?a=2" both match "/x".
        if (request.method == method && request.path == path) {
            matching.append(request);
        }
    }
    return matching;
}

QList<QByteArray> RecordingHttpServer::requestLines() const
{
    QList<QByteArray> lines;
    for (const RecordedRequest &request : m_requests) {
        lines.append(request.line());
    }
    return lines;
}

bool RecordingHttpServer::waitForRequests(int count, int timeoutMs)
{
    // Counts every request since the server started, not only new ones.
    return QTest::qWaitFor([&] { return m_requests.size() >= count; }, timeoutMs);
}

void RecordingHttpServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // With the server as parent, sockets still open are deleted together with the server.
        socket->setParent(this);
        m_buffers.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // The buffer is dropped when the peer hangs up. Deletion is deferred because the socket
        // may still be inside its own signal handler.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void RecordingHttpServer::readFrom(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // Several requests may follow each other on one kept-alive connection.
    for (;;) {
        // A request is only parsed once its full header block has arrived. Partial data stays in
        // the buffer for the next readyRead.
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) {
            return;
        }
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        RecordedRequest request;
        // "POST /x?a=1 HTTP/1.1" gives method POST, target "/x?a=1", path "/x" and query "a=1".
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        const qsizetype question = request.target.indexOf('?');
        request.path = question < 0 ? request.target : request.target.left(question);
        request.query = question < 0 ? QByteArray() : request.target.mid(question + 1);
        // Without a Content-Length header the body is taken as empty.
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0) {
                continue;
            }
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name == "content-length") {
                length = value.toLongLong();
            }
        }
        // With headerEnd 100 and length 20, 124 bytes are needed: the header, the four bytes of
        // the blank line, and the body.
        if (buffer.size() < headerEnd + 4 + length) {
            return; // the body is still on its way
        }
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        m_requests.append(request);
        // Listeners see the request before its answer is written, so they can still change routes
        // for it.
        emit requestReceived(request);
        answer(socket, request);
    }
}

void RecordingHttpServer::respond(const QByteArray &method, const QByteArray &path, const Responder &responder)
{
    // A responder builds the answer from the request itself and is checked before routed lists.
    m_responders.insert(method + ' ' + path, responder);
}

void RecordingHttpServer::answer(QTcpSocket *socket, const RecordedRequest &request)
{
    // Answers with 404 when neither a responder nor a non-empty route matches.
    CannedResponse response = CannedResponse::json(404, R"({"message":"no route"})");
    auto route = m_routes.find(request.method + ' ' + request.path);
    if (const auto responder = m_responders.constFind(request.method + ' ' + request.path);
        responder != m_responders.constEnd()) {
        response = (*responder)(request);
    } else if (route != m_routes.end() && !route->isEmpty()) {
        // Answers are used up in order until one is left, and that last one repeats. Routing 429
        // then 200 gives 429 once, then 200 for every later request.
        response = route->size() > 1 ? route->takeFirst() : route->first();
    }
    if (response.neverAnswer) {
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) +
                      "\r\nContent-Type: application/json\r\n";
    // An unknown length sends no Content-Length and closes after the last piece, so the client
    // reads the body until end of stream.
    head += response.unknownLength ? QByteArray("Connection: close\r\n")
                                   : "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto &header : response.headers) {
        head += header.first + ": " + header.second + "\r\n";
    }
    head += "\r\n";
    const bool stall = response.stallAfterBytes >= 0;
    // A stall sends only the first stallAfterBytes bytes of the body and never closes, leaving the
    // client waiting mid-body.
    const QByteArray body = stall ? response.body.left(response.stallAfterBytes) : response.body;
    const bool closeAtEnd = response.unknownLength && !stall;

    QList<QByteArray> pieces{head};
    // Without chunking, the body goes as one piece. max(size, 1) keeps the step positive, and an
    // empty body adds no piece at all.
    const qsizetype pieceSize = response.chunkBytes > 0 ? response.chunkBytes : std::max<qsizetype>(body.size(), 1);
    for (qsizetype at = 0; at < body.size(); at += pieceSize) {
        pieces.append(body.mid(at, pieceSize));
    }
    // A delayed piece may fire after the peer has gone and the socket was deleted. The QPointer
    // then reads null and the piece is dropped.
    QPointer<QTcpSocket> target(socket);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const bool last = i == pieces.size() - 1;
        const auto send = [target, bytes = pieces.at(i), last, closeAtEnd] {
            QTcpSocket *open = target.data();
            if (!open) {
                return;
            }
            open->write(bytes);
            if (last && closeAtEnd) {
                open->disconnectFromHost();
            }
        };
        // The head and the first body piece both leave at delayMs, and each later piece follows
        // one interval after the previous one. With delayMs 100, interval 50 and three pieces,
        // they leave at 100, 100, 150 and 200 ms. With no delay, a piece is written at once.
        const int at = response.delayMs + (i == 0 ? 0 : static_cast<int>(i - 1) * response.chunkIntervalMs);
        if (at > 0) {
            QTimer::singleShot(at, this, send);
        } else {
            send();
        }
    }
}
