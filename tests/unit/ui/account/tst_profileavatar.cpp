/*
 * Runs ProfileAvatar against the local HTTP server owned by CloudFixture, with a
 * RecordingNetworkAccessManager that records each picture request it sends. Each test stores a
 * session and an avatar_url in the client's user metadata, then builds the avatar and calls
 * refresh(). refresh() reads the current metadata and settles on a Kind (Logo, Placeholder or
 * Picture), possibly starting a download. A download reports its end through downloadEnded(url,
 * shown); shown is true whenever the result was handled for the address still current, even if the
 * picture was rejected. The tests check which addresses are fetched, the size limit, failures and
 * stale results.
 */
#include "CloudFixture.h"
#include "RecordingNetworkAccessManager.h"
#include "cloud/CloudHttp.h"
#include "ui/account/ProfileAvatar.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

// The profile button's picture against a local server: which addresses are downloaded at all, the 5 MiB limit
// (announced or arriving), failures, and a picture that arrives after the account's address has changed.
class TestProfileAvatar : public QObject {
    Q_OBJECT

private:
    // Owns the local server and the client whose session and metadata drive the avatar.
    std::unique_ptr<CloudFixture> m_cloud;
    // Each request sent for a picture is appended to `sent` as "METHOD path", so the tests can
    // check that nothing went out.
    std::unique_ptr<RecordingNetworkAccessManager> m_pictures;
    std::unique_ptr<ProfileAvatar> m_avatar;
    // A solid green 36×36 pixmap, so the Logo kind can be recognised by comparing images.
    QPixmap m_logo;

    // Encodes a 12×12 single-colour PNG. The size tests pad this small body to the byte count they
    // need.
    static QByteArray png(QColor color)
    {
        QImage image(12, 12, QImage::Format_ARGB32);
        image.fill(color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    static CannedResponse picture(const QByteArray &bytes, int delayMs = 0)
    {
        // Reuses the json helper only to get a 200 answer with these bytes as the body. delayMs
        // holds the answer back by that many milliseconds, which the stale-result and sign-out
        // tests rely on.
        CannedResponse response = CannedResponse::json(200, bytes);
        response.delayMs = delayMs;
        return response;
    }

    // Signed in (unless told otherwise) with `url` as the account's picture; the avatar is built afterwards.
    void build(const QString &url, bool signedIn = true)
    {
        // Without a stored session the client stays signed out, which is the condition for the
        // logo.
        if (signedIn) {
            m_cloud->storeSession(true);
        }
        SupabaseClient *client = m_cloud->client();
        setPictureUrl(url);
        // The avatar keeps the client and the recording manager, so cleanup must destroy it before
        // either of them.
        m_avatar = std::make_unique<ProfileAvatar>(*client, m_pictures.get(), m_logo);
        // A long 20 s time-out, so that sizeLimit can show, by finishing well under it, that the
        // limit and not the time-out ended a download.
        m_avatar->http().setTimeoutMs(20000);
    }

    void setPictureUrl(const QString &url)
    {
        // The avatar reads the address at user_metadata.avatar_url. refresh() picks up a new value
        // written here later.
        m_cloud->client()->storeUserMetadata(
            QJsonObject{{QStringLiteral("user_metadata"), QJsonObject{{QStringLiteral("avatar_url"), url}}}});
    }

    QString serverUrl(const QString &path) const { return m_cloud->server.url(path).toString(); }

    // The centre of the 36×36 avatar, well inside the circular cut.
    QColor middleColour() const { return m_avatar->pixmap().toImage().pixelColor(18, 18); }

    // Waits for the download of `url` to end; returns whether its picture was shown.
    bool waitForDownload(const QString &url, bool *shown, int timeoutMs = 5000)
    {
        // The spy only sees emissions after this call, so a download that ended before the wait
        // would be missed. Each test therefore starts waiting right after refresh() or after a
        // delayed route.
        QSignalSpy ended(m_avatar.get(), &ProfileAvatar::downloadEnded);
        const bool ok = QTest::qWaitFor(
            [&] {
                // Argument 0 of each emission is the address and argument 1 is whether its result
                // was shown. Other addresses are skipped, so two downloads can be told apart.
                for (const QList<QVariant> &call : ended) {
                    if (call.at(0).toString() == url) {
                        *shown = call.at(1).toBool();
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        return ok;
    }

private slots:
    void init()
    {
        m_cloud = std::make_unique<CloudFixture>();
        m_cloud->routeAccountBackend();
        m_pictures = std::make_unique<RecordingNetworkAccessManager>();
        m_logo = QPixmap(36, 36);
        m_logo.fill(Qt::green);
    }
    void cleanup()
    {
        // Reverse order of dependency: the avatar first, since it holds the manager and the
        // client, then the manager, then the fixture.
        m_avatar.reset();
        m_pictures.reset();
        m_cloud.reset();
    }

    void signedOutShowsTheLogo()
    {
        // No session and no address: the logo, with an empty shown address.
        build(QString(), false);
        m_avatar->refresh();
        QCOMPARE(m_avatar->kind(), ProfileAvatar::Kind::Logo);
        QCOMPARE(m_avatar->pixmap().toImage(), m_logo.toImage());
        QVERIFY(m_avatar->shownUrl().isEmpty());
    }

    void withoutPictureTheInitialsStand()
    {
        // An address made only of blanks counts as none. The placeholder shows, shownUrl stays
        // empty, and after 50 ms no request has gone out.
        build(QStringLiteral("   "));
        m_avatar->refresh();
        QCOMPARE(m_avatar->kind(), ProfileAvatar::Kind::Placeholder);
        QVERIFY(m_avatar->shownUrl().isEmpty());
        QTest::qWait(50);
        QVERIFY(m_pictures->sent.isEmpty());
    }

    // Only HTTPS addresses with a host are fetched; every other address keeps the placeholder and sends nothing.
    void addressesThatAreNeverFetched_data()
    {
        QTest::addColumn<QString>("url");
        // "%1" is replaced by the server's port before use; rows without it are used as they
        // stand.
        QTest::newRow("http to this computer") << "http://127.0.0.1:%1/pic.png";
        QTest::newRow("http elsewhere") << "http://pictures.example.com/pic.png";
        QTest::newRow("HTTP in capitals") << "HTTP://127.0.0.1:%1/pic.png";
        QTest::newRow("ftp") << "ftp://127.0.0.1:%1/pic.png";
        // Parses with the https scheme but an empty host, so it fails the host rule.
        QTest::newRow("https without host") << "https:///pic.png";
        QTest::newRow("not an address") << "just some words";
        QTest::newRow("a file") << "file:///etc/passwd";
    }
    void addressesThatAreNeverFetched()
    {
        QFETCH(QString, url);
        m_cloud->server.route("GET", "/pic.png", {picture(png(Qt::red))});
        const QString address = url.contains(QLatin1String("%1")) ? url.arg(m_cloud->server.port()) : url;
        build(address);
        m_avatar->refresh();
        QCOMPARE(m_avatar->kind(), ProfileAvatar::Kind::Placeholder);
        // Unlike the blank address, a rejected address is still recorded as the shown address
        // while the placeholder stays.
        QCOMPARE(m_avatar->shownUrl(), address);
        QTest::qWait(150);
        // On failure the message lists whatever requests were sent.
        QVERIFY2(m_pictures->sent.isEmpty(), m_pictures->sent.join(' ').constData());
        // Checked on the server side as well, so a request that bypassed the recording manager
        // would also be caught.
        QCOMPARE(m_cloud->server.requestsTo("GET", "/pic.png").size(), 0);
    }

    // An HTTPS address is fetched; here nothing speaks TLS on the port, so the placeholder stays.
    void httpsIsFetched()
    {
        // HTTPS to the plain HTTP server: the request is made, but the TLS handshake never
        // finishes.
        build(QStringLiteral("https://127.0.0.1:%1/pic.png").arg(m_cloud->server.port()));
        // Shortens the wait so the failed handshake ends in half a second instead of the 20 s set
        // in build().
        m_avatar->http().setTimeoutMs(500); // the plain server never completes the handshake
        m_avatar->refresh();
        bool shown = false;
        QVERIFY(waitForDownload(m_avatar->shownUrl(), &shown));
        // shown is true although no picture arrived: the failure was handled for the current
        // address.
        QVERIFY(shown);
        // Proves the HTTPS address passed the checks and a request was actually sent.
        QCOMPARE(m_pictures->sent, QByteArrayList{"GET /pic.png"});
        QCOMPARE(m_avatar->kind(), ProfileAvatar::Kind::Placeholder);
    }

    void pictureIsShownAndFetchedOnce()
    {
        m_cloud->server.route("GET", "/pic.png", {picture(png(Qt::red))});
        build(serverUrl(QStringLiteral("/pic.png")));
        // Lets the plain-HTTP loopback server be used; without this, every http address is
        // refused, as the rows above show.
        m_avatar->setLoopbackHttpAllowed(true);
        QSignalSpy changed(m_avatar.get(), &ProfileAvatar::pixmapChanged);
        m_avatar->refresh();
        // The placeholder stands while the download is still running.
        QCOMPARE(m_avatar->kind(), ProfileAvatar::Kind::Placeholder); // while it loads
        bool shown = false;
        QVERIFY(waitForDownload(m_avatar->shownUrl(), &shown));
        QVERIFY(shown);
        QCOMPARE(m_avatar->kind(), ProfileAvatar::Kind::Picture);
        QCOMPARE(middleColour(), QColor(Qt::red));
        QCOMPARE(m_avatar->pixmap().toImage().pixelColor(0, 0).alpha(), 0);
        // By this point pixmapChanged has fired twice; the repeated refresh below must add no
        // more.
        QCOMPARE(changed.size(), 2);

        // The same address again changes nothing and fetches nothing.
        m_avatar->refresh();
        QTest::qWait(100);
        // Still one request in total: the same address is not fetched again.
        QCOMPARE(m_cloud->server.requestsTo("GET", "/pic.png").size(), 1);
        QCOMPARE(m_avatar->kind(), ProfileAvatar::Kind::Picture);
        QCOMPARE(changed.size(), 2);
    }

    // More than 5 MiB, announced or arriving, ends the download at once (not at the time-out); exactly 5 MiB is
    // still a picture.
    void sizeLimit_data()
    {
        QTest::addColumn<bool>("announced");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("sentBeforeSilence");
        QTest::addColumn<bool>("pictureExpected");
        // The limit is 5 MiB, as the comment above says. Row one announces limit+1 bytes and then
        // sends nothing, so only the announced length can end it early. Row two announces no
        // length and stalls after limit+1 bytes, so the count of arriving bytes must end it. Row
        // three uses -1 and is the one expected to finish as a picture.
        const qint64 limit = ProfileAvatar::kMaxPictureBytes;
        QTest::newRow("announced above the limit, nothing sent") << true << limit + 1 << qint64(0) << false;
        QTest::newRow("length unknown, more than the limit arrives")
            << false << limit + 512 * 1024 << limit + 1 << false;
        QTest::newRow("exactly the limit") << true << limit << qint64(-1) << true;
    }
    void sizeLimit()
    {
        QFETCH(bool, announced);
        QFETCH(qint64, bytes);
        QFETCH(qint64, sentBeforeSilence);
        QFETCH(bool, pictureExpected);
        QByteArray body = png(Qt::blue);
        // Zero bytes after the PNG make the body exactly `bytes` long; for the third row that is
        // exactly kMaxPictureBytes.
        body.append(QByteArray(bytes - body.size(), '\0')); // a picture followed by padding
        CannedResponse response = picture(body);
        // With no length announced, the avatar can only find out the size while the bytes arrive.
        response.unknownLength = !announced;
        response.stallAfterBytes = sentBeforeSilence;
        m_cloud->server.route("GET", "/big.png", {response});
        build(serverUrl(QStringLiteral("/big.png")));
        m_avatar->setLoopbackHttpAllowed(true);

        QElapsedTimer clock;
        clock.start();
        m_avatar->refresh();
        bool shown = false;
        QVERIFY(waitForDownload(m_avatar->shownUrl(), &shown, 10000));
        // The time-out is 20 s, so ending under 10 s shows the limit stopped the download, not the
        // time-out.
        QVERIFY2(clock.elapsed() < 10000, "the download ran into the time-out");
        // Every row reports shown, even the rejected ones, because the result belongs to the
        // current address.
        QVERIFY(shown);
        QCOMPARE(m_avatar->kind(), pictureExpected ? ProfileAvatar::Kind::Picture : ProfileAvatar::Kind::Placeholder);
    }

    void failuresKeepThePlaceholder_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // A valid PNG with status 404: the status alone must reject it.
        QTest::newRow("not found") << 404 << png(Qt::red);
        QTest::newRow("not a picture") << 200 << QByteArray("<html>hello</html>");
        QTest::newRow("empty") << 200 << QByteArray();
    }
    void failuresKeepThePlaceholder()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // This route overload answers with a fixed status and body, with no delay.
        m_cloud->server.route("GET", "/pic.png", status, body);
        build(serverUrl(QStringLiteral("/pic.png")));
        m_avatar->setLoopbackHttpAllowed(true);
        m_avatar->refresh();
        bool shown = false;
        QVERIFY(waitForDownload(m_avatar->shownUrl(), &shown));
        QVERIFY(shown);
        QCOMPARE(m_avatar->kind(), ProfileAvatar::Kind::Placeholder);
    }

    // A slow first picture that arrives after the account changed to another one is dropped.
    void lateResultOfAnOldAddressIsDropped()
    {
        // The old picture is held back 600 ms, so the new one, sent at once, finishes first.
        m_cloud->server.route("GET", "/old.png", {picture(png(Qt::red), 600)});
        m_cloud->server.route("GET", "/new.png", {picture(png(Qt::blue))});
        const QString oldUrl = serverUrl(QStringLiteral("/old.png"));
        const QString newUrl = serverUrl(QStringLiteral("/new.png"));
        build(oldUrl);
        m_avatar->setLoopbackHttpAllowed(true);
        m_avatar->refresh();
        QVERIFY(m_cloud->server.waitForRequests(1 + int(m_cloud->server.requests().size())));

        setPictureUrl(newUrl);
        m_avatar->refresh();
        bool shown = false;
        // The new address's download ends first and its blue picture is shown.
        QVERIFY(waitForDownload(newUrl, &shown));
        QVERIFY(shown);
        QCOMPARE(middleColour(), QColor(Qt::blue));

        // The old download ends later with shown false: it is no longer the current address, so it
        // is dropped and the middle stays blue.
        QVERIFY(waitForDownload(oldUrl, &shown));
        QVERIFY2(!shown, "the old picture was shown");
        QCOMPARE(middleColour(), QColor(Qt::blue));
        QCOMPARE(m_avatar->shownUrl(), newUrl);
    }

    void signingOutDuringTheDownloadKeepsTheLogo()
    {
        m_cloud->server.route("GET", "/pic.png", {picture(png(Qt::red), 300)});
        const QString url = serverUrl(QStringLiteral("/pic.png"));
        build(url);
        m_avatar->setLoopbackHttpAllowed(true);
        m_avatar->refresh();
        // Signs out while the 300 ms delayed download is still running; the next refresh returns
        // to the logo at once.
        m_cloud->client()->signOut();
        m_avatar->refresh();
        QCOMPARE(m_avatar->kind(), ProfileAvatar::Kind::Logo);
        // Starts as true, so the later check proves the signal really reported false.
        bool shown = true;
        QVERIFY(waitForDownload(url, &shown));
        QVERIFY(!shown);
        QCOMPARE(m_avatar->kind(), ProfileAvatar::Kind::Logo);
        // Signing out clears the shown address.
        QVERIFY(m_avatar->shownUrl().isEmpty());
    }
};

QTEST_MAIN(TestProfileAvatar)
#include "tst_profileavatar.moc"
