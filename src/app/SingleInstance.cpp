/*
 * Keeps one running instance per user through a named local socket. A starting process first calls
 * forward; if no instance answers, it clears a stale endpoint and then calls listen. The listening
 * instance turns each message it receives into a signal. waitUntilGone polls the endpoint until
 * nothing answers, which lets a caller wait for a quit to take effect.
 */
#include "app/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {
const QString kInstanceKey = QStringLiteral("Brookvane.Glarewell.Windows");
}

SingleInstance::SingleInstance(QObject *parent) : QObject(parent), m_server(new QLocalServer(this))
{
    // The socket is restricted to the user who created it.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::endpoint()
{
    // The runtime location is private to the user (mode 0700); Qt creates a fallback one when the session
    // does not provide it.
    const QString runtimeDir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtimeDir.isEmpty()) {
        // With no runtime directory, the bare key is passed on and Qt places it in its default
        // location.
        return kInstanceKey;
    }
    // The directory must exist before the server can create its socket file there.
    QDir().mkpath(runtimeDir);
    return QDir(runtimeDir).filePath(kInstanceKey);
}

bool SingleInstance::forward(const QString &message)
{
    QLocalSocket socket;
    socket.connectToServer(endpoint(), QIODevice::ReadWrite);
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        return false;
    }
    socket.write(message.toUtf8());
    socket.flush();
    // Waits up to the timeout for the bytes to leave before disconnecting; once connected, the
    // call reports success.
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::removeStaleEndpoint()
{
    QLocalServer::removeServer(endpoint());
}

bool SingleInstance::waitUntilGone(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(endpoint(), QIODevice::ReadWrite);
        // No connection within 300 ms counts as no instance running.
        if (!socket.waitForConnected(kConnectTimeoutMs)) {
            return true;
        }
        socket.disconnectFromServer();
        // The timeout is checked only after an instance answers. Each round costs up to 300 ms to
        // connect plus 100 ms of sleep, so a 10000 ms limit gives roughly 25 to 100 rounds.
        if (clock.elapsed() >= timeoutMs) {
            return false;
        }
        QThread::msleep(100);
    }
}

bool SingleInstance::listen()
{
    if (!m_server->listen(endpoint())) {
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections()
{
    // All queued connections are drained, since one newConnection signal can stand for several.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            const QString text = QString::fromUtf8(socket->readAll()).trimmed();
            // Text is matched by prefix for activate and exactly for quit; any other word, such as
            // "background", emits nothing.
            if (text.startsWith(QLatin1String("activate"))) {
                emit activateRequested();
            } else if (text == QLatin1String("quit")) {
                emit quitRequested();
            }
        });
        // Each socket deletes itself once the sender disconnects.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}
