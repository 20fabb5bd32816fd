/*
 * Assembles the cloud gateway from one SupabaseAuth and the reports, settings and devices clients.
 * Each client is given a reference to that same auth object, so all their requests share one
 * configuration, one session and one token refresh. The constructor wires each child signal to
 * this client's signal of the same name and arguments, so listeners connect only here. It ends by
 * asking for the configuration.
 */
#include "cloud/SupabaseClient.h"

// The resource clients receive *m_auth in their initialisers, so m_auth must stay declared before
// them in the class; moving it below them would hand them an object not yet built.
SupabaseClient::SupabaseClient(QNetworkAccessManager *network, const QUrl &configurationUrl, const QString &platform,
                               const QString &deviceLabel, QObject *parent, Clock *clock, QSettings *store,
                               SecretStore *secrets)
    : QObject(parent), m_platform(platform),
      m_auth(new SupabaseAuth(network, configurationUrl, this, clock, store, secrets)),
      m_reports(new ReportsClient(*m_auth, platform, this)), m_settings(new SettingsClient(*m_auth, this)),
      m_devices(new DevicesClient(*m_auth, platform, deviceLabel, this))
{
    using A = SupabaseAuth;
    // Signal-to-signal connections: each emission is passed on unchanged, with no slot of this
    // client in between.
    connect(m_auth, &A::signedIn, this, &SupabaseClient::signedIn);
    connect(m_auth, &A::profileUpdated, this, &SupabaseClient::profileUpdated);
    connect(m_auth, &A::authFailed, this, &SupabaseClient::authFailed);
    connect(m_auth, &A::registrationPending, this, &SupabaseClient::registrationPending);
    connect(m_auth, &A::signedOut, this, &SupabaseClient::signedOut);
    connect(m_auth, &A::sessionEnded, this, &SupabaseClient::sessionEnded);

    using R = ReportsClient;
    connect(m_reports, &R::syncSucceeded, this, &SupabaseClient::syncSucceeded);
    connect(m_reports, &R::syncFailed, this, &SupabaseClient::syncFailed);
    connect(m_reports, &R::recentReportsLoaded, this, &SupabaseClient::recentReportsLoaded);
    connect(m_reports, &R::recentReportsFailed, this, &SupabaseClient::recentReportsFailed);
    connect(m_reports, &R::legacyReportsPurged, this, &SupabaseClient::legacyReportsPurged);

    using S = SettingsClient;
    connect(m_settings, &S::cloudSettingsLoaded, this, &SupabaseClient::cloudSettingsLoaded);
    connect(m_settings, &S::cloudSettingsPushed, this, &SupabaseClient::cloudSettingsPushed);
    connect(m_settings, &S::cloudSettingsNewer, this, &SupabaseClient::cloudSettingsNewer);
    connect(m_settings, &S::cloudSettingsFailed, this, &SupabaseClient::cloudSettingsFailed);

    using D = DevicesClient;
    connect(m_devices, &D::pendingCommandsLoaded, this, &SupabaseClient::pendingCommandsLoaded);
    connect(m_devices, &D::commandClaimed, this, &SupabaseClient::commandClaimed);
    connect(m_devices, &D::commandClaimRefused, this, &SupabaseClient::commandClaimRefused);
    connect(m_devices, &D::deviceRegistered, this, &SupabaseClient::deviceRegistered);
    connect(m_devices, &D::deviceRegistrationFailed, this, &SupabaseClient::deviceRegistrationFailed);
    connect(m_devices, &D::deviceStateLoaded, this, &SupabaseClient::deviceStateLoaded);
    connect(m_devices, &D::deviceStateFailed, this, &SupabaseClient::deviceStateFailed);
    connect(m_devices, &D::deviceRemoved, this, &SupabaseClient::deviceRemoved);
    connect(m_devices, &D::deviceRemovalFailed, this, &SupabaseClient::deviceRemovalFailed);

    // The profile is fetched only when the configuration could be obtained and a stored session
    // counts as signed in, which includes one whose tokens are still coming back from the keyring.
    m_auth->ensureConfig([this](bool ok) {
        if (ok && isSignedIn()) {
            fetchUserProfile();
        }
    });
}

SupabaseClient::~SupabaseClient() = default;
