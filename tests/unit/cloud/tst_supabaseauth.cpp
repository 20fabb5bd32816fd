/*
 * Checks SupabaseClient's sign-in flow against a recording test server reached through
 * CloudFixture, with settings kept in a temporary store. At start the client fetches its
 * configuration, and with a stored session it also refreshes the token if needed and then loads
 * the profile; tests then call signIn, signUp, storeSession or signOut. CloudSignalLog records the
 * client's signals as text, and the server's recorded requests show the method, path, headers and
 * JSON that were sent. The outcomes come back through signals on the event loop, so tests wait for
 * a number of signals or requests before checking the stored settings.
 */
#include "CloudFixture.h"
#include "CloudSignalLog.h"
#include "JsonText.h"
#include "TempStore.h"
#include "cloud/CloudSession.h"
#include "cloud/SupabaseClient.h"

#include <QFile>
#include <QJsonDocument>
#include <QSettings>
#include <QtTest>
#include <sys/stat.h>

// Configuration, sign-in, sign-up, the session and its persistence, against a recording server on 127.0.0.1.
class TestSupabaseAuth : public QObject {
    Q_OBJECT

private:
    // Made again in init() and destroyed in cleanup(), so every test function and data row starts
    // with a new server, client and temporary store.
    std::unique_ptr<CloudFixture> m_cloud;

    static QJsonObject object(const QByteArray &json) { return QJsonDocument::fromJson(json).object(); }
    // Reads a key under the cloud/ group through a new settings handle, which shows what was
    // written to the store, not what the client keeps in memory.
    static QVariant stored(const QString &key)
    {
        const auto settings = TempStore::open();
        return settings->value(QStringLiteral("cloud/") + key);
    }
    // Waits for the configuration fetch (and the profile request of a restored session) that start with the
    // client, then forgets them.
    void startClient(int startupRequests = 1)
    {
        // The first client() call makes the client, which starts the startup requests; the waits
        // make sure they are answered and their signals have arrived before the record is cleared,
        // so that they do not show up in the request checks that follow.
        m_cloud->client();
        QVERIFY(m_cloud->server.waitForRequests(startupRequests));
        QVERIFY(m_cloud->network.waitUntilAnswered());
        CloudSignalLog::settle(30);
        m_cloud->server.clearRequests();
    }

private slots:
    void init() { m_cloud = std::make_unique<CloudFixture>(); }
    void cleanup() { m_cloud.reset(); }

    void configuration_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<QString>("problem");
        // Each row gives the config endpoint's status and body and then the expected validity,
        // base URL and problem text; jsonText lets the JSON be written with single quotes.
        QTest::newRow("both values") << 200 << jsonText("{'supabase_url':'https://a.example','supabase_anon_key':'k'}")
                                     << true << "https://a.example"
                                     << "";
        // A trailing slash is removed from the URL, so paths can be added to the base URL later
        // without giving a double slash.
        QTest::newRow("trailing slash dropped")
            << 200 << jsonText("{'supabase_url':'https://a.example/','supabase_anon_key':'k'}") << true
            << "https://a.example"
            << "";
        // With a usable URL but an empty or missing key, the configuration is not valid, but the
        // base URL is still kept.
        QTest::newRow("empty key") << 200 << jsonText("{'supabase_url':'https://a.example','supabase_anon_key':''}")
                                   << false << "https://a.example"
                                   << "";
        QTest::newRow("key missing") << 200 << jsonText("{'supabase_url':'https://a.example'}") << false
                                     << "https://a.example"
                                     << "";
        QTest::newRow("server error") << 503 << jsonText("{'message':'down'}") << false << ""
                                      << "";
        QTest::newRow("not json") << 200 << QByteArray("<html>maintenance</html>") << false << ""
                                  << "";
        QTest::newRow("an array") << 200 << jsonText("[{'supabase_url':'https://a.example'}]") << false << ""
                                  << "";
        QTest::newRow("wrong types") << 200 << jsonText("{'supabase_url':42,'supabase_anon_key':true}") << false << ""
                                     << "";
        QTest::newRow("plain http elsewhere refused")
            << 200 << jsonText("{'supabase_url':'http://a.example','supabase_anon_key':'k'}") << false << ""
            << "The Glarewell service address http://a.example does not use HTTPS, so it is not used.";
        QTest::newRow("plain http to loopback")
            << 200 << jsonText("{'supabase_url':'http://127.0.0.1:9','supabase_anon_key':'k'}") << true
            << "http://127.0.0.1:9"
            << "";
    }

    void configuration()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, valid);
        QFETCH(QString, baseUrl);
        QFETCH(QString, problem);
        m_cloud->server.route("GET", CloudFixture::kConfigPath, status, body);
        SupabaseClient *client = m_cloud->client();
        // The client sends the configuration fetch by itself as soon as it is made, before any
        // ensureConfig call.
        QVERIFY(m_cloud->server.waitForRequests(1));
        const RecordedRequest request = m_cloud->server.requests().first();
        QCOMPARE(request.line(), QByteArray("GET /glarewell/api.php"));
        QCOMPARE(request.header("Cache-Control"), QByteArray("no-store"));

        QList<bool> results;
        // ensureConfig reports the same validity that configValid() then shows; QTRY_COMPARE waits
        // because the callback may come from the event loop.
        client->ensureConfig([&](bool ok) { results.append(ok); });
        QTRY_COMPARE(results.size(), 1);
        QCOMPARE(results.first(), valid);
        QCOMPARE(client->configValid(), valid);
        QCOMPARE(client->baseUrl(), baseUrl);
        QCOMPARE(client->configProblem(), problem);
    }

    void validConfigurationAnswersAtOnceWithoutRequest()
    {
        SupabaseClient *client = m_cloud->client();
        // Waits until the startup fetch has given a valid configuration; only then is the
        // synchronous answer below expected.
        QTRY_VERIFY(client->configValid());
        const int before = m_cloud->server.requests().size();
        bool answered = false;
        client->ensureConfig([&](bool ok) { answered = ok; });
        QVERIFY2(answered, "a valid configuration calls back synchronously");
        CloudSignalLog::settle(50);
        QCOMPARE(m_cloud->server.requests().size(), before);
    }

    void callersWaitingTogetherShareOneFetch_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("valid");
        QTest::newRow("answered") << 200 << true;
        QTest::newRow("failed") << 500 << false;
    }

    void callersWaitingTogetherShareOneFetch()
    {
        QFETCH(int, status);
        QFETCH(bool, valid);
        // The 100 ms delay keeps the startup fetch running while the three ensureConfig calls are
        // made; in the failed case the status is 500 and the body is an empty object.
        CannedResponse answer =
            CannedResponse::json(status, jsonText("{'supabase_url':'https://a.example','supabase_anon_key':'k'}"));
        if (!valid) {
            answer.body = "{}";
        }
        answer.delayMs = 100;
        m_cloud->server.route("GET", CloudFixture::kConfigPath, {answer});
        SupabaseClient *client = m_cloud->client(); // starts the first fetch
        QList<bool> results;
        for (int i = 0; i < 3; ++i) {
            // All three callbacks must be answered by the one fetch that is already running, and
            // each gets that fetch's result.
            client->ensureConfig([&](bool ok) { results.append(ok); });
        }
        QTRY_COMPARE(results.size(), 3);
        QCOMPARE(results, QList<bool>(3, valid));
        // Waits a little longer so that any extra fetch started late would still be counted.
        QTest::qWait(50);
        QCOMPARE(m_cloud->server.requests().size(), 1);
    }

    void unusableEndpointSendsNothing_data()
    {
        QTest::addColumn<QUrl>("configUrl");
        QTest::addColumn<QString>("message");
        // Without a configuration URL, or with plain http to another host, the client must not
        // send anything at all, and every failure is reported as authFailed with the given text.
        QTest::newRow("none configured") << QUrl() << "This copy of Glarewell has no cloud service configured.";
        QTest::newRow("plain http elsewhere")
            << QUrl(QStringLiteral("http://config.example/glarewell/api.php"))
            << "The Glarewell service address http://config.example/glarewell/api.php does not use HTTPS, so it is "
               "not used.";
    }

    void unusableEndpointSendsNothing()
    {
        QFETCH(QUrl, configUrl);
        QFETCH(QString, message);
        SupabaseClient *client = m_cloud->makeClient(configUrl);
        CloudSignalLog log(client);
        client->signIn(QStringLiteral("ada@example.com"), QStringLiteral("pw"));
        // authFailed must not be emitted within signIn itself, even though no request is made; it
        // arrives later from the event loop.
        QVERIFY2(log.entries.isEmpty(), "the outcome arrives from the event loop");
        QVERIFY(log.waitFor(1));
        QCOMPARE(log.entries, QStringList{QStringLiteral("authFailed: ") + message});
        // Checks the network layer directly, not just the test server, so that a request sent
        // anywhere would also count.
        QCOMPARE(m_cloud->network.sent.size(), 0);
    }

    void unreachableServiceFailsSignIn()
    {
        // A failed configuration fetch turns signIn into the connection-problem message, not a
        // sign-in error from the server.
        m_cloud->server.route("GET", CloudFixture::kConfigPath, 500, "{}");
        SupabaseClient *client = m_cloud->client();
        CloudSignalLog log(client);
        client->signIn(QStringLiteral("ada@example.com"), QStringLiteral("pw"));
        QVERIFY(log.waitFor(1));
        QCOMPARE(log.entries, QStringList{QStringLiteral(
                                  "authFailed: Couldn't reach the Glarewell service. Check your connection and try "
                                  "again.")});
    }

    void signInStoresTheSession()
    {
        // The token reply holds a 120 s lifetime and an e-mail and name that differ from what is
        // typed, so the test can show which values win.
        m_cloud->server.route("POST", "/auth/v1/token", 200,
                              CloudFixture::tokenResponse(QStringLiteral("acc"), QStringLiteral("ref"),
                                                          QStringLiteral("server@example.com"),
                                                          QStringLiteral(" Ada L "), 120));
        startClient();
        SupabaseClient *client = m_cloud->client();
        CloudSignalLog log(client);
        client->signIn(QStringLiteral("typed@example.com"), QStringLiteral(" pass word "));
        QVERIFY(log.waitFor(1));
        // The signal carries the e-mail from the server's reply, not the typed one.
        QCOMPARE(log.entries, QStringList{QStringLiteral("signedIn: server@example.com")});

        const RecordedRequest request = m_cloud->server.requests().first();
        // The password grant is sent with the anon key as apikey and with no Authorization header,
        // since there is no session yet.
        QCOMPARE(request.line(), QByteArray("POST /auth/v1/token?grant_type=password"));
        QCOMPARE(request.header("apikey"), QByteArray("anon-key"));
        QVERIFY(!request.hasHeader("Authorization"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        // The password is sent exactly as typed, with its spaces, while the name from the reply is
        // trimmed when stored.
        QCOMPARE(request.jsonBody(), object(jsonText("{'email':'typed@example.com','password':' pass word '}")));
        // Compact JSON: the only spaces allowed in the body are the ones inside the password.
        QVERIFY2(!request.body.contains(' ') || request.body.contains("pass word"), "compact JSON");
        QVERIFY(!request.body.contains('\n'));

        QVERIFY(client->isSignedIn());
        QVERIFY(client->tokenFresh());
        QCOMPARE(client->accessToken(), QStringLiteral("acc"));
        QCOMPARE(client->displayName(), QStringLiteral("Ada L"));
        QCOMPARE(stored(QStringLiteral("accessToken")).toString(), QStringLiteral("acc"));
        QCOMPARE(stored(QStringLiteral("refreshToken")).toString(), QStringLiteral("ref"));
        // expiresAt is stored as an absolute time in milliseconds: now plus 120 s × 1000.
        QCOMPARE(stored(QStringLiteral("expiresAt")).toLongLong(), m_cloud->nowMs() + 120000);
        QCOMPARE(stored(QStringLiteral("email")).toString(), QStringLiteral("server@example.com"));
        QCOMPARE(stored(QStringLiteral("displayName")).toString(), QStringLiteral("Ada L"));
    }

    void signInFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password") << 400 << jsonText("{'error_code':'invalid_credentials','msg':'x'}")
                                        << "Incorrect email or password.";
        QTest::newRow("unconfirmed") << 400 << jsonText("{'error_description':'Email not confirmed'}")
                                     << "Verify your email first — open the link we emailed you, then sign in.";
        // A 429 with an empty body still maps to the rate-limit text.
        QTest::newRow("rate limited") << 429 << QByteArray()
                                      << "Too many attempts. Please wait a moment and try again.";
        // A 2xx reply without an access token counts as a failure and shows the HTTP status in the
        // message.
        QTest::newRow("2xx without token") << 200 << jsonText("{'user':{}}") << "Sign-in failed (200).";
        QTest::newRow("server error, no text")
            << 502 << QByteArray("<html>bad gateway</html>") << "Sign-in failed (502).";
        // Status 0 stands for no reply: the server stays silent and the short timeout set below
        // makes the request fail.
        QTest::newRow("no answer at all") << 0 << QByteArray() << "Sign-in failed (0).";
    }

    void signInFailure()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        if (status == 0) {
            m_cloud->server.route("POST", "/auth/v1/token", {CannedResponse::silent()});
        } else {
            m_cloud->server.route("POST", "/auth/v1/token", status, body);
        }
        startClient();
        SupabaseClient *client = m_cloud->client();
        // 300 ms, so the silent row ends in a timeout quickly instead of waiting for the default.
        client->http().setTimeoutMs(300);
        CloudSignalLog log(client);
        client->signIn(QStringLiteral("ada@example.com"), QStringLiteral("pw"));
        QVERIFY(log.waitFor(1));
        QCOMPARE(log.entries, QStringList{QStringLiteral("authFailed: ") + message});
        QVERIFY(!client->isSignedIn());
        // A failed sign-in writes no access token to the store.
        QVERIFY(!stored(QStringLiteral("accessToken")).isValid());
    }

    void friendlyAuthError_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        const QString verify = QStringLiteral("Verify your email first — open the link we emailed you, then sign in.");
        const QString incorrect = QStringLiteral("Incorrect email or password.");
        const QString tooMany = QStringLiteral("Too many attempts. Please wait a moment and try again.");
        const QString registered = QStringLiteral("That email is already registered. Sign in instead.");
        // Order of the rules as these rows show: an unconfirmed e-mail or invalid credentials win
        // over status 429; then rate limits; then already registered and weak password; then the
        // server's own text; and last the generic message with the status.
        QTest::newRow("code email_not_confirmed") << 400 << jsonText("{'error_code':'email_not_confirmed'}") << verify;
        QTest::newRow("text not confirmed, any case") << 400 << jsonText("{'msg':'Email NOT CONFIRMED yet'}") << verify;
        QTest::newRow("unconfirmed wins over 429") << 429 << jsonText("{'msg':'not confirmed'}") << verify;
        QTest::newRow("code invalid_credentials")
            << 400 << jsonText("{'error_code':'invalid_credentials'}") << incorrect;
        QTest::newRow("description invalid login")
            << 400 << jsonText("{'error_description':'invalid login credentials'}") << incorrect;
        QTest::newRow("invalid credentials win over 429")
            << 429 << jsonText("{'error_code':'invalid_credentials'}") << incorrect;
        // error_code values are compared exactly, so a different case falls to the generic
        // message; message texts, by contrast, are matched in any case.
        QTest::newRow("code is case-sensitive")
            << 400 << jsonText("{'error_code':'Invalid_Credentials'}") << "Sign-in failed (400).";
        QTest::newRow("send rate limit") << 400 << jsonText("{'error_code':'over_email_send_rate_limit'}") << tooMany;
        QTest::newRow("status 429") << 429 << jsonText("{'msg':'slow down'}") << tooMany;
        QTest::newRow("already registered, any case")
            << 422 << jsonText("{'msg':'User ALREADY Registered'}") << registered;
        // A weak password shows the server's msg when there is one, and a fixed hint otherwise.
        QTest::newRow("weak password with text")
            << 422 << jsonText("{'error_code':'weak_password','msg':'Password should be at least 8 characters.'}")
            << "Password should be at least 8 characters.";
        QTest::newRow("weak password without text")
            << 422 << jsonText("{'error_code':'weak_password'}") << "Choose a stronger password and try again.";
        // msg is read before error_description; an empty msg, or one that is not a string, is
        // passed over.
        QTest::newRow("msg wins over description")
            << 400 << jsonText("{'msg':'first','error_description':'second'}") << "first";
        QTest::newRow("empty msg falls to description")
            << 400 << jsonText("{'msg':'','error_description':'second'}") << "second";
        QTest::newRow("nothing usable") << 500 << jsonText("{'msg':7}") << "Sign-in failed (500).";
        QTest::newRow("no response") << 0 << QByteArray() << "Sign-in failed (0).";
    }

    void friendlyAuthError()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QCOMPARE(SupabaseClient::friendlyAuthError(status, object(body)), message);
    }

    void signUp_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("typedEmail");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("displayName");
        // Each row gives the reply to the signup call, the typed e-mail, the one expected signal
        // and the sign-in state and display name that follow.
        QTest::newRow("signed in at once, name from e-mail")
            << 200 << CloudFixture::tokenResponse(QStringLiteral("a"), QStringLiteral("r"), QStringLiteral("bo@x.org"))
            << "bo.smith@x.org"
            << "signedIn: bo@x.org" << true << "bo.smith";
        QTest::newRow("e-mail without at sign names the whole text")
            << 200 << CloudFixture::tokenResponse(QStringLiteral("a"), QStringLiteral("r")) << "plainname"
            << "signedIn: " << true << "plainname";
        QTest::newRow("signed in with a name")
            << 200
            << CloudFixture::tokenResponse(QStringLiteral("a"), QStringLiteral("r"), QStringLiteral("bo@x.org"),
                                           QStringLiteral("Bo"))
            << "bo@x.org"
            << "signedIn: bo@x.org" << true << "Bo";
        // A reply with only an id, a user object or confirmation_sent_at means confirmation is
        // pending; the signal carries the typed e-mail as it was typed, leading space and case
        // included.
        QTest::newRow("only an id: confirmation pending") << 200 << jsonText("{'id':'u1'}") << " Bo@X.org"
                                                          << "registrationPending:  Bo@X.org" << false << "";
        QTest::newRow("user object: confirmation pending") << 200 << jsonText("{'user':{'id':'u1'}}") << "bo@x.org"
                                                           << "registrationPending: bo@x.org" << false << "";
        QTest::newRow("confirmation sent")
            << 200 << jsonText("{'confirmation_sent_at':'2026-03-01T08:15:00Z'}") << "bo@x.org"
            << "registrationPending: bo@x.org" << false << "";
        // An empty 2xx object is neither a session nor pending, so it is reported as a failure
        // with the status.
        QTest::newRow("empty 2xx object") << 200 << QByteArray("{}") << "bo@x.org"
                                          << "authFailed: Sign-in failed (200)." << false << "";
        QTest::newRow("already registered")
            << 400 << jsonText("{'msg':'User already registered'}") << "bo@x.org"
            << "authFailed: That email is already registered. Sign in instead." << false << "";
    }

    void signUp()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, typedEmail);
        QFETCH(QString, signal);
        QFETCH(bool, signedIn);
        QFETCH(QString, displayName);
        m_cloud->server.route("POST", "/auth/v1/signup", status, reply);
        startClient();
        SupabaseClient *client = m_cloud->client();
        CloudSignalLog log(client);
        client->signUp(QStringLiteral("Name Typed"), typedEmail, QStringLiteral("secret1"));
        QVERIFY(log.waitFor(1));
        QCOMPARE(log.entries, QStringList{signal});

        const RecordedRequest request = m_cloud->server.requests().first();
        QCOMPARE(request.line(), QByteArray("POST /auth/v1/signup"));
        QVERIFY(!request.hasHeader("Authorization"));
        // The typed name goes into the data object of the request body; the e-mail and password
        // are sent unchanged.
        QCOMPARE(request.jsonBody(),
                 (QJsonObject{
                     {"email", typedEmail}, {"password", "secret1"}, {"data", QJsonObject{{"name", "Name Typed"}}}}));
        QCOMPARE(client->isSignedIn(), signedIn);
        QCOMPARE(client->displayName(), displayName);
        // The access token is stored only when sign-up signed the user in at once.
        QCOMPARE(stored(QStringLiteral("accessToken")).isValid(), signedIn);
    }

    void storeSession_data()
    {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("avatar");
        QTest::addColumn<qint64>("lifetimeMs");
        // Each row is a second storeSession call on top of a first session that set the e-mail,
        // name and avatar; the columns give what must be left after the second call.
        QTest::newRow("no expires_in is an hour") << jsonText("{'access_token':'a'}") << "old@example.com"
                                                  << "Old"
                                                  << "https://old/pic" << qint64(3600000);
        // Missing or empty values in the new reply keep what the first session stored, rather than
        // clearing it.
        QTest::newRow("empty user e-mail keeps the stored one")
            << jsonText("{'access_token':'a','expires_in':60,'user':{'email':''}}") << "old@example.com"
            << "Old"
            << "https://old/pic" << qint64(60000);
        // Avatar fields are read in the order avatar_url, picture, photoUrl, photo_url; blank
        // values are skipped and the one used is trimmed.
        QTest::newRow("blank avatar_url, picture used")
            << QByteArray(jsonText("{'access_token':'a','user':{'email':'n@x','user_metadata':{'avatar_url':'  "
                                   "','picture':' https://p/1 '}}}"))
            << "n@x"
            << "Old"
            << "https://p/1" << qint64(3600000);
        QTest::newRow("photo_url last")
            << jsonText("{'access_token':'a','user':{'user_metadata':{'photo_url':'https://p/4','name':'  '}}}")
            << "old@example.com"
            << "Old"
            << "https://p/4" << qint64(3600000);
        QTest::newRow("photoUrl before photo_url")
            << QByteArray(jsonText("{'access_token':'a','user':{'user_metadata':{'photo_url':'https://p/"
                                   "4','photoUrl':'https://p/3'}}}"))
            << "old@example.com"
            << "Old"
            << "https://p/3" << qint64(3600000);
        // A string expires_in, a number e-mail and an array user_metadata are all treated as
        // missing, so the one-hour default and the old e-mail and avatar stay.
        QTest::newRow("wrong types read as missing")
            << jsonText("{'access_token':'a','expires_in':'90','user':{'email':5,'user_metadata':[]}}")
            << "old@example.com"
            << "Old"
            << "https://old/pic" << qint64(3600000);
        // Beyond what milliseconds of a 64-bit count hold once multiplied: bounded to a year.
        QTest::newRow("huge expires_in is a year")
            << jsonText("{'access_token':'a','expires_in':36222222222222200}") << "old@example.com"
            << "Old"
            << "https://old/pic" << qint64(366) * 24 * 3600 * 1000;
        // A negative lifetime is treated as 0, so the session expires at the moment it is stored.
        QTest::newRow("negative expires_in is now")
            << jsonText("{'access_token':'a','expires_in':-5}") << "old@example.com"
            << "Old"
            << "https://old/pic" << qint64(0);
    }

    void storeSession()
    {
        QFETCH(QByteArray, response);
        QFETCH(QString, email);
        QFETCH(QString, name);
        QFETCH(QString, avatar);
        QFETCH(qint64, lifetimeMs);
        // A failing configuration fetch means the client sends no further requests, so only the
        // two storeSession calls set the session.
        m_cloud->server.route("GET", CloudFixture::kConfigPath, 500, "{}");
        SupabaseClient *client = m_cloud->client();
        client->storeSession(
            object(jsonText("{'access_token':'x','refresh_token':'y','user':{'email':'old@example.com',"
                            "'user_metadata':{'name':'Old','avatar_url':'https://old/pic'}}}")));
        // The second reply has no refresh_token, and the stored refresh token ends up empty;
        // tokens are replaced, not merged like the profile fields.
        client->storeSession(object(response));
        QCOMPARE(client->accessToken(), QStringLiteral("a"));
        QVERIFY2(client->isSignedIn(), "an access token alone signs in");
        QCOMPARE(client->email(), email);
        QCOMPARE(client->displayName(), name);
        QCOMPARE(client->avatarUrl(), avatar);
        // Writes the session to the store at once, so expiresAt can be read back right away.
        client->saveSession();
        QCOMPARE(stored(QStringLiteral("expiresAt")).toLongLong(), m_cloud->nowMs() + lifetimeMs);
        QCOMPARE(stored(QStringLiteral("refreshToken")).toString(), QString());
    }

    void tokenFresh_data()
    {
        QTest::addColumn<qint64>("expiresInMs");
        QTest::addColumn<bool>("fresh");
        // A token counts as fresh only with more than 60 s left: 61 s is fresh, exactly 60 s is
        // not, and an expiry of 0 counts as unknown, so not fresh.
        QTest::newRow("unknown expiry") << qint64(0) << false;
        QTest::newRow("61 s left") << qint64(61000) << true;
        QTest::newRow("exactly 60 s left") << qint64(60000) << false;
        QTest::newRow("30 s left") << qint64(30000) << false;
        QTest::newRow("expired") << qint64(-1000) << false;
    }

    void tokenFresh()
    {
        QFETCH(qint64, expiresInMs);
        QFETCH(bool, fresh);
        // Only a refresh token and an expiry are saved, with no access token, and the client still
        // counts as signed in.
        CloudSession session;
        session.refreshToken = QStringLiteral("r");
        session.expiresAt = expiresInMs == 0 ? 0 : m_cloud->nowMs() + expiresInMs;
        session.save(*TempStore::open());
        m_cloud->server.route("GET", CloudFixture::kConfigPath, 500, "{}");
        SupabaseClient *client = m_cloud->client();
        QVERIFY(client->isSignedIn());
        QCOMPARE(client->tokenFresh(), fresh);
    }

    void sessionSurvivesRestartAndProfileRefreshes()
    {
        // A stored session that is still fresh, so startup goes from the configuration fetch
        // straight to the profile request, without a refresh.
        m_cloud->storeSession(true);
        m_cloud->server.route(
            "GET", "/auth/v1/user", 200,
            jsonText(
                "{'email':'ada.new@example.com','user_metadata':{'name':'Ada Lovelace','picture':'https://p/a.png'}}"));
        SupabaseClient *client = m_cloud->client();
        QVERIFY(client->isSignedIn());
        // The stored e-mail is available as soon as the client is made, before the profile reply
        // comes in.
        QCOMPARE(client->email(), QStringLiteral("ada@example.com"));
        CloudSignalLog log(client);
        QVERIFY(log.waitFor(1));
        QCOMPARE(log.entries, QStringList{QStringLiteral("profileUpdated")});
        // The profile request is sent only after the configuration, since it needs the anon key
        // and base URL.
        QCOMPARE(m_cloud->server.requestLines(), (QList<QByteArray>{"GET /glarewell/api.php", "GET /auth/v1/user"}));
        const RecordedRequest profile = m_cloud->server.requests().last();
        QCOMPARE(profile.header("Authorization"), QByteArray("Bearer access-1"));
        QCOMPARE(profile.header("apikey"), QByteArray("anon-key"));
        QCOMPARE(client->email(), QStringLiteral("ada.new@example.com"));
        QCOMPARE(client->displayName(), QStringLiteral("Ada Lovelace"));
        // Profile values from the reply replace the stored ones, and the avatar is taken from the
        // picture field.
        QCOMPARE(stored(QStringLiteral("avatarUrl")).toString(), QStringLiteral("https://p/a.png"));
    }

    void staleSessionRefreshesBeforeTheProfile()
    {
        // A stale session, so the token is refreshed between the configuration fetch and the
        // profile request.
        m_cloud->storeSession(false);
        m_cloud->routeRefresh(true);
        m_cloud->server.route("GET", "/auth/v1/user", 200, jsonText("{'email':'ada@example.com'}"));
        SupabaseClient *client = m_cloud->client();
        CloudSignalLog log(client);
        QVERIFY(log.waitFor(1));
        QCOMPARE(m_cloud->server.requestLines(),
                 (QList<QByteArray>{"GET /glarewell/api.php", "POST /auth/v1/token?grant_type=refresh_token",
                                    "GET /auth/v1/user"}));
        const RecordedRequest refresh = m_cloud->server.requests().at(1);
        // The refresh body holds only the refresh token, with no Authorization header; the profile
        // request that follows uses the new access token.
        QCOMPARE(refresh.jsonBody(), object(jsonText("{'refresh_token':'refresh-1'}")));
        QVERIFY(!refresh.hasHeader("Authorization"));
        QCOMPARE(m_cloud->server.requests().at(2).header("Authorization"), QByteArray("Bearer access-2"));
        QCOMPARE(stored(QStringLiteral("refreshToken")).toString(), QStringLiteral("refresh-2"));
    }

    void shortLivedTokenIsRefreshedOnce()
    {
        m_cloud->storeSession(false);
        // The refresh gives a 30 s token, which is below the 60 s freshness limit, yet it must not
        // start another refresh.
        m_cloud->server.route(
            "POST", "/auth/v1/token", 200,
            CloudFixture::tokenResponse(QStringLiteral("short"), QStringLiteral("r2"), QString(), QString(), 30));
        m_cloud->server.route("GET", "/auth/v1/user", 200, jsonText("{'email':'ada@example.com'}"));
        SupabaseClient *client = m_cloud->client();
        CloudSignalLog log(client);
        QVERIFY(log.waitFor(1));
        // Waits longer so that a second refresh would show up in the request list.
        CloudSignalLog::settle(200);
        QCOMPARE(m_cloud->server.requestLines(),
                 (QList<QByteArray>{"GET /glarewell/api.php", "POST /auth/v1/token?grant_type=refresh_token",
                                    "GET /auth/v1/user"}));
        QCOMPARE(m_cloud->server.requests().last().header("Authorization"), QByteArray("Bearer short"));
    }

    void failedRefreshKeepsTheSession()
    {
        m_cloud->storeSession(false);
        m_cloud->routeRefresh(false);
        SupabaseClient *client = m_cloud->client();
        // Two requests are the configuration fetch and the failed refresh; no profile request is
        // expected after that.
        QVERIFY(m_cloud->server.waitForRequests(2));
        CloudSignalLog log(client);
        CloudSignalLog::settle();
        // A failed refresh keeps the stored tokens as they are and emits no signal.
        QVERIFY2(log.entries.isEmpty(), "a failed profile refresh is silent");
        QVERIFY(client->isSignedIn());
        QCOMPARE(stored(QStringLiteral("accessToken")).toString(), QStringLiteral("access-1"));
        QCOMPARE(stored(QStringLiteral("refreshToken")).toString(), QStringLiteral("refresh-1"));
    }

    void signOutKeepsOnlyTheDeviceId()
    {
        // A saved device ID and a time for applied cloud settings check which stored values
        // survive sign-out.
        m_cloud->storeSession(true, QStringLiteral("11111111-2222-4333-8444-555555555555"));
        CloudSession::setCloudSettingsAppliedAtMs(*TempStore::open(), 1234);
        m_cloud->server.route("GET", CloudFixture::kConfigPath, 500, "{}");
        SupabaseClient *client = m_cloud->client();
        CloudSignalLog log(client);
        client->signOut();
        // signedOut is emitted within signOut itself; the log is checked without waiting.
        QCOMPARE(log.entries, QStringList{QStringLiteral("signedOut")});
        QVERIFY(!client->isSignedIn());
        QCOMPARE(client->email(), QString());
        QCOMPARE(client->displayName(), QString());
        QCOMPARE(client->deviceId(), QStringLiteral("11111111-2222-4333-8444-555555555555"));
        const auto settings = TempStore::open();
        settings->beginGroup(QStringLiteral("cloud"));
        // Only the device ID is left in the cloud group, and the applied-settings time reads back
        // as 0.
        QCOMPARE(settings->childKeys(), QStringList{QStringLiteral("deviceId")});
        QCOMPARE(CloudSession::cloudSettingsAppliedAtMs(*TempStore::open()), qint64(0));
        CloudSignalLog::settle(50);
        // Sign-out is local only: no logout request is sent to the server.
        QCOMPARE(m_cloud->server.requestsTo("POST", "/auth/v1/logout").size(), 0);
    }

    void signOutWithoutDeviceIdEmptiesTheGroup()
    {
        m_cloud->storeSession(true);
        m_cloud->server.route("GET", CloudFixture::kConfigPath, 500, "{}");
        m_cloud->client()->signOut();
        const auto settings = TempStore::open();
        settings->beginGroup(QStringLiteral("cloud"));
        // With no device ID, sign-out leaves the cloud group with no keys at all.
        QCOMPARE(settings->childKeys(), QStringList());
    }

    void storeIsPrivateToItsOwner_data()
    {
        QTest::addColumn<bool>("existedBefore");
        QTest::newRow("new store") << false;
        QTest::newRow("existing store readable by all") << true;
    }

    void storeIsPrivateToItsOwner()
    {
        QFETCH(bool, existedBefore);
        // umask(0) removes the process mask, so the store's permissions come only from what the
        // client sets; the scope guard puts the old mask back on every exit path.
        const mode_t oldMask = umask(0);
        const auto restoreMask = qScopeGuard([oldMask] { umask(oldMask); });
        const QString file = m_cloud->store.storeFile();
        if (existedBefore) {
            TempStore::open()->setValue("x", 1);
            // 0x6666 is read and write for owner, user, group and other in QFileDevice's flags, so
            // the file starts out readable by everyone.
            QVERIFY(QFile::setPermissions(file, QFileDevice::Permissions(0x6666)));
            QVERIFY(QFile::permissions(file) & QFileDevice::ReadOther);
        }
        m_cloud->server.route("POST", "/auth/v1/token", 200,
                              CloudFixture::tokenResponse(QStringLiteral("acc"), QStringLiteral("ref")));
        startClient();
        CloudSignalLog log(m_cloud->client());
        m_cloud->client()->signIn(QStringLiteral("a@b.c"), QStringLiteral("p"));
        QVERIFY(log.waitFor(1));
        QCOMPARE(stored(QStringLiteral("accessToken")).toString(), QStringLiteral("acc"));
        // The User bits are masked out before comparing; group and other access must be gone and
        // the owner must keep read and write, both for a new file and for one that was open to
        // all.
        QCOMPARE(QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
};

QTEST_GUILESS_MAIN(TestSupabaseAuth)
#include "tst_supabaseauth.moc"
