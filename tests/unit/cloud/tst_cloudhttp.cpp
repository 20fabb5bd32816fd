/*
 * Tests CloudHttp against a RecordingNetworkAccessManager that records what is sent, and against a
 * local RecordingHttpServer with canned routes. Every exchange goes through roundTrip(), which
 * sends one request with an empty body and waits for its callback. Each case expects exactly one
 * callback. An insecure address, an oversized body, a silent server and a refused connection must
 * each end in status 0.
 */
#include "RecordingHttpServer.h"
#include "RecordingNetworkAccessManager.h"
#include "cloud/CloudHttp.h"

#include <QElapsedTimer>
#include <QtTest>

// The transport under the cloud client: which addresses may carry tokens, the time-out and the size limit.
class TestCloudHttp : public QObject {
    Q_OBJECT

private:
    // Sends one request and waits for its single outcome.
    static CloudReply roundTrip(CloudHttp &http, const QByteArray &method, const QUrl &url, int *calls = nullptr)
    {
        // If no callback arrives, this default-constructed reply is returned.
        CloudReply result;
        int count = 0;
        http.send(method, QNetworkRequest(url), QByteArray(), [&](const CloudReply &reply) {
            result = reply;
            ++count;
        });
        (void)QTest::qWaitFor([&] { return count > 0; }, 5000);
        // The extra 30 ms lets a second, unwanted callback arrive and be counted, so callers can
        // insist on exactly one.
        QTest::qWait(30);
        if (calls) {
            *calls = count;
        }
        return result;
    }

private slots:
    void secureUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("secure");
        // Taken together, the rows show that the scheme is matched case-insensitively and that
        // plain http passes only for loopback hosts (any 127 address, ::1 or exactly localhost). A
        // URL without a host fails even with https.
        QTest::newRow("https") << "https://abc.supabase.co" << true;
        QTest::newRow("HTTPS in capitals") << "HTTPS://abc.supabase.co/x" << true;
        QTest::newRow("http elsewhere") << "http://abc.supabase.co" << false;
        QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:5000/x" << true;
        QTest::newRow("http to another loopback address") << "http://127.3.2.1/x" << true;
        QTest::newRow("http to ::1") << "http://[::1]:8080" << true;
        QTest::newRow("http to localhost") << "http://localhost:54321" << true;
        // localhost must be the whole host name; a longer name that starts with it is refused.
        QTest::newRow("http to a name that starts like localhost") << "http://localhost.example.com" << false;
        QTest::newRow("http to a private address") << "http://192.168.1.10" << false;
        QTest::newRow("ftp") << "ftp://abc.example" << false;
        QTest::newRow("no host") << "https:///path" << false;
        QTest::newRow("empty") << "" << false;
    }

    void secureUrl()
    {
        QFETCH(QString, url);
        QFETCH(bool, secure);
        QCOMPARE(CloudHttp::isSecureUrl(QUrl(url)), secure);
    }

    void insecureAddressIsNeverContacted()
    {
        RecordingNetworkAccessManager network;
        CloudHttp http(&network);
        int calls = 0;
        // The callback still runs once, with status 0, although the manager records no request.
        const CloudReply reply = roundTrip(http, "GET", QUrl(QStringLiteral("http://example.com/x")), &calls);
        QCOMPARE(calls, 1);
        QCOMPARE(reply.status, 0);
        QCOMPARE(network.sent.size(), 0);
    }

    void answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArrayList>("extraHeaders");
        QTest::addColumn<int>("expectedStatus");
        QTest::addColumn<QByteArray>("expectedBody");
        QTest::newRow("ok") << 200 << QByteArray("[1]") << QByteArrayList() << 200 << QByteArray("[1]");
        // Error statuses pass through unchanged, and their bodies are kept.
        QTest::newRow("error status keeps its body") << 400 << QByteArray("{\"message\":\"bad\"}") << QByteArrayList()
                                                     << 400 << QByteArray("{\"message\":\"bad\"}");
        QTest::newRow("unauthorized keeps its body") << 401 << QByteArray("{\"message\":\"JWT\"}") << QByteArrayList()
                                                     << 401 << QByteArray("{\"message\":\"JWT\"}");
        // With setReplyLimit(1024), 1024 bytes is the largest body kept; at 1025 bytes the reply
        // becomes status 0 with an empty body, whatever the server's status.
        QTest::newRow("at the limit") << 200 << QByteArray(1024, 'x') << QByteArrayList() << 200
                                      << QByteArray(1024, 'x');
        QTest::newRow("over the limit") << 200 << QByteArray(1025, 'x') << QByteArrayList() << 0 << QByteArray();
        // 3 MiB is 3145728 bytes, far past the 1024-byte limit, and it still ends in one status 0
        // reply with an empty body.
        QTest::newRow("far over the limit")
            << 200 << QByteArray(3 * 1024 * 1024, 'x') << QByteArrayList() << 0 << QByteArray();
    }

    void answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, expectedStatus);
        QFETCH(QByteArray, expectedBody);
        RecordingHttpServer server;
        server.route("GET", "/x", status, body);
        QNetworkAccessManager network;
        CloudHttp http(&network);
        http.setReplyLimit(1024);
        int calls = 0;
        const CloudReply reply = roundTrip(http, "GET", server.url(QStringLiteral("/x")), &calls);
        QCOMPARE(calls, 1);
        QCOMPARE(reply.status, expectedStatus);
        QCOMPARE(reply.body, expectedBody);
    }

    void silentServerTimesOut_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("GET") << QByteArray("GET");
        QTest::newRow("POST") << QByteArray("POST");
        QTest::newRow("PATCH") << QByteArray("PATCH");
        QTest::newRow("DELETE") << QByteArray("DELETE");
    }

    void silentServerTimesOut()
    {
        QFETCH(QByteArray, method);
        RecordingHttpServer server;
        server.route(method, "/x", {CannedResponse::silent()});
        QNetworkAccessManager network;
        CloudHttp http(&network);
        http.setTimeoutMs(300);
        QElapsedTimer timer;
        timer.start();
        int calls = 0;
        const CloudReply reply = roundTrip(http, method, server.url(QStringLiteral("/x")), &calls);
        QCOMPARE(calls, 1);
        QCOMPARE(reply.status, 0);
        // With setTimeoutMs(300), a bound of 280 rather than 300 leaves 20 ms for timer slack
        // while still showing the wait was not cut short.
        QVERIFY(timer.elapsed() >= 280);
        // The server saw exactly one request, with the tested method, so no second attempt reached
        // it before roundTrip() returned.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().method, method);
    }

    void refusedConnectionFails()
    {
        quint16 port = 0;
        {
            RecordingHttpServer closed;
            port = closed.port();
        }
        QNetworkAccessManager network;
        CloudHttp http(&network);
        int calls = 0;
        const CloudReply reply =
            roundTrip(http, "GET", QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(port)), &calls);
        QCOMPARE(calls, 1);
        QCOMPARE(reply.status, 0);
    }
};

QTEST_GUILESS_MAIN(TestCloudHttp)
#include "tst_cloudhttp.moc"
