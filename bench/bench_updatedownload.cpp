// Prints what downloading and verifying an installer costs: throughput of the streamed download with its SHA-256,
// and how much the process's peak memory grows while it runs (the installer never sits in memory as a whole).
// A local server on 127.0.0.1 makes the bytes as the socket drains, so it holds no copy either.
//
// bench_updatedownload [MiB]

#include "update/UpdateManager.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Size of each piece the server writes and the hash is fed. The server keeps at most four of them
// (1 MiB) queued on a socket.
constexpr qint64 kBlock = 256 * 1024;

// Peak resident memory of this process so far, in KiB (Linux).
qint64 peakResidentKiB()
{
    // Reports -1 when the file cannot be opened or has no VmHWM line.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            // After the 6-character "VmHWM:" the rest trims to "<number> kB", and the first
            // space-separated field is the number in KiB.
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return -1;
}

// The bytes are fully determined, so main and the server each build the same block, and the hash
// main computes matches what is sent.
QByteArray block()
{
    QByteArray bytes(kBlock, Qt::Uninitialized);
    for (qint64 i = 0; i < kBlock; ++i) {
        bytes[i] = static_cast<char>((i * 31 + 7) & 0xff);
    }
    return bytes;
}

// Answers "/latest.json" with the manifest and anything else with `size` bytes of repeated blocks.
class StreamingServer : public QObject {
public:
    StreamingServer(qint64 size, QByteArray manifest) : m_size(size), m_manifest(std::move(manifest))
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            }
        });
        // Port 0 lets the system choose a free loopback port; port() reports it for the URL.
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    void answer(QTcpSocket *socket)
    {
        const QByteArray request = socket->readAll();
        // Only a request whose bytes read so far end with the blank line that closes HTTP headers
        // gets an answer.
        if (!request.endsWith("\r\n\r\n")) {
            return;
        }
        // The manager's base URL ends in "/dl/", so its check asks for this path; any other path
        // gets the installer bytes.
        const bool manifest = request.startsWith("GET /dl/latest.json");
        const qint64 length = manifest ? m_manifest.size() : m_size;
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(length) + "\r\n\r\n");
        if (manifest) {
            socket->write(m_manifest);
            return;
        }
        // Shared so the count survives across the many bytesWritten calls that run the refill
        // lambda after answer returns.
        auto sent = std::make_shared<qint64>(0);
        const auto refill = [this, socket, sent] {
            // Tops up until four blocks are queued or all bytes are sent. The last part may be
            // short: with a size of 1 MiB plus 100 bytes, the final write is 100 bytes.
            while (*sent < m_size && socket->bytesToWrite() < 4 * kBlock) {
                const qint64 part = std::min(kBlock, m_size - *sent);
                socket->write(m_block.constData(), part);
                *sent += part;
            }
        };
        // Each drain of the socket triggers another top-up, so the server's memory stays bounded
        // whatever the size.
        connect(socket, &QTcpSocket::bytesWritten, this, refill);
        refill();
    }

    QTcpServer m_server;
    qint64 m_size;
    QByteArray m_manifest;
    QByteArray m_block = block();
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 mebibytes = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 512;
    const qint64 size = mebibytes * 1024 * 1024;

    // The expected hash is built from the same block in kBlock pieces, cutting the last piece
    // short. The default 512 MiB is 2048 whole blocks.
    QCryptographicHash expected(QCryptographicHash::Sha256);
    const QByteArray piece = block();
    for (qint64 done = 0; done < size; done += kBlock) {
        expected.addData(QByteArrayView(piece.constData(), std::min(kBlock, size - done)));
    }
    const QVariantMap manifest{
        {"version", "99.0"}, {"file", "Glarewell-99.0.deb"}, {"sha256", expected.result().toHex()}};
    StreamingServer server(size, QJsonDocument::fromVariant(manifest).toJson());

    QTemporaryDir folder;
    QNetworkAccessManager network;
    UpdateManager manager(&network, QUrl(QStringLiteral("http://127.0.0.1:%1/dl/").arg(server.port())));
    manager.setInstallerFolder(folder.path());
    // Taken after the expected hash and the server are set up, so the growth reported covers the
    // check and the download.
    const qint64 peakBefore = peakResidentKiB();
    QElapsedTimer timer;
    // The timer starts only once the check has found the update, so only the download and its
    // verification are timed.
    QObject::connect(&manager, &UpdateManager::updateAvailable, &manager, [&] {
        timer.start();
        manager.downloadUpdate();
    });
    int result = 1;
    QObject::connect(&manager, &UpdateManager::downloadFinished, &manager, [&](const QString &path) {
        // Throughput is mebibytes divided by seconds: 512 MiB in 2 s gives 256 MiB/s.
        const double seconds = timer.nsecsElapsed() / 1e9;
        const qint64 peakAfter = peakResidentKiB();
        std::printf("downloaded and verified %lld MiB in %.2f s: %.0f MiB/s\n", static_cast<long long>(mebibytes),
                    seconds, mebibytes / seconds);
        // The KiB figures are divided by 1024 for MiB, and the file's size on disk is shown beside
        // them.
        std::printf("peak memory %lld MiB before, %lld MiB after (grew by %lld MiB); file %lld bytes\n",
                    static_cast<long long>(peakBefore / 1024), static_cast<long long>(peakAfter / 1024),
                    static_cast<long long>((peakAfter - peakBefore) / 1024),
                    static_cast<long long>(QFile(path).size()));
        // Only this path sets 0; either failure quits with the result still at 1.
        result = 0;
        app.quit();
    });
    QObject::connect(&manager, &UpdateManager::checkFailed, &app, [&](const QString &message) {
        std::printf("check failed: %s\n", qPrintable(message));
        app.quit();
    });
    QObject::connect(&manager, &UpdateManager::downloadFailed, &app, [&](const QString &message) {
        std::printf("download failed: %s\n", qPrintable(message));
        app.quit();
    });
    // The check starts the chain: updateAvailable starts the download, and downloadFinished or a
    // failure signal ends the event loop.
    manager.checkForUpdates();
    QCoreApplication::exec();
    return result;
}
