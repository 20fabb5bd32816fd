#pragma once

#include "RecordingHttpServer.h"
#include "RecordingNetworkAccessManager.h"
#include "TempStore.h"
#include "cloud/SupabaseClient.h"
#include "state/Clock.h"

#include <memory>

// A cloud backend for tests: a private store, a recording server on 127.0.0.1 whose configuration endpoint
// names itself as the backend with the key "anon-key", a recording network manager and a pinned clock
// (2026-03-01 08:15:00 UTC). The client is built on demand, after the test has seeded the store and routes.
class CloudFixture {
public:
    static constexpr const char *kConfigPath = "/glarewell/api.php";
    static constexpr const char *kAnonKey = "anon-key";

    CloudFixture();
    ~CloudFixture();

    // Stores a signed-in session: tokens "access-1" and "refresh-1", e-mail "ada@example.com", expiring in an
    // hour (fresh) or at an unknown time (so the next operation refreshes first).
    void storeSession(bool fresh = true, const QString &deviceId = QString());
    // Answers every request of the account work with success: sign-in (tokens "access-1" and "refresh-1" for
    // "ada@example.com"), the profile, report upsert, clean-up and download (no rows), registration, device
    // list, settings copy, command poll (none) and completion. Tests route what they look at afterwards.
    void routeAccountBackend();
    // Answers the token refresh with a new token pair ("access-2", "refresh-2") or with a failure that may pass
    // (429: the session is kept and tried again later).
    void routeRefresh(bool succeeds);
    // Answers the token refresh the way the service refuses a refresh token it no longer honours.
    void routeRefreshRefused();
    // The client, built at the first call with the fixture's endpoint (or `configUrl` when given).
    SupabaseClient *client();
    SupabaseClient *makeClient(const QUrl &configUrl);
    void destroyClient() { m_client.reset(); }

    // A token response as the authentication API sends it.
    static QByteArray tokenResponse(const QString &access, const QString &refresh, const QString &email = {},
                                    const QString &name = {}, int expiresIn = 3600);
    qint64 nowMs() const { return clock.now().toMSecsSinceEpoch(); }

    TempStore store;
    RecordingHttpServer server;
    RecordingNetworkAccessManager network;
    ManualClock clock;

private:
    std::unique_ptr<SupabaseClient> m_client;
};
