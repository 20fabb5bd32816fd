/*
 * Ties the Supabase client's signals to the app: a repeating timer pushes today's report row while
 * signed in, and sign-in starts device registration, the device list, the settings copy and a
 * command poll, which sign-out stops again. Each pending command id is claimed once here, and a
 * claimed command is run against AppState and reported as done or failed. Report results, device
 * lists and status texts are kept here and announced through change signals.
 */
#include "app/runtime/CloudSync.h"

#include "cloud/CloudSettingsSync.h"
#include "cloud/SupabaseClient.h"
#include "state/AppAction.h"
#include "state/AppState.h"
#include "state/Clock.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// Parented to the owner, so deleted with it; the caller decides when it starts.
QTimer *makeTimer(QObject *parent, int intervalMs, bool singleShot)
{
    auto *timer = new QTimer(parent);
    timer->setInterval(intervalMs);
    timer->setSingleShot(singleShot);
    return timer;
}

// A message goes inside the status line's sentence.
QString withoutFinalStop(QString message)
{
    // Every trailing full stop goes, so "Network error..." becomes "Network error" before it is
    // placed inside the brackets.
    while (message.endsWith(QLatin1Char('.'))) {
        message.chop(1);
    }
    return message;
}

} // namespace

CloudSync::CloudSync(AppState &state, SupabaseClient &client, QObject *parent)
    : QObject(parent), m_state(state), m_client(client), m_reportTimer(makeTimer(this, kReportIntervalMs, false)),
      m_commandPollTimer(makeTimer(this, kCommandPollIntervalMs, false)),
      m_settings(new CloudSettingsSync(state, client, this))
{
    connect(m_reportTimer, &QTimer::timeout, this, &CloudSync::pushDailyReport);
    // The report timer runs from construction; each tick sends only while signed in.
    m_reportTimer->start();
    connect(m_commandPollTimer, &QTimer::timeout, this, [this] {
        if (m_client.isSignedIn()) {
            m_client.fetchPendingCommands();
        }
    });
    // An empty problem means the last settings sync worked; updates arriving while signed out are
    // skipped.
    connect(m_settings, &CloudSettingsSync::problemChanged, this, [this](const QString &problem) {
        if (!m_client.isSignedIn()) {
            return;
        }
        setCloudStatus(problem.isEmpty() ? tr("Signed in as %1 · settings synced at %2")
                                               .arg(m_client.email(), m_state.clock().now().toLocalTime().toString(
                                                                          QStringLiteral("HH:mm")))
                                         : tr("Signed in as %1 · settings could not be synced (%2). Trying again soon.")
                                               .arg(m_client.email(), withoutFinalStop(problem)));
    });

    using C = SupabaseClient;
    connect(&m_client, &C::signedIn, this, &CloudSync::onSignedIn);
    connect(&m_client, &C::signedOut, this, &CloudSync::onSignedOut);
    // After sign-in the recent reports are fetched only once the legacy purge has finished.
    connect(&m_client, &C::legacyReportsPurged, this, [this] {
        if (m_client.isSignedIn()) {
            m_client.fetchRecentReports(kRecentReportDays);
        }
    });
    connect(&m_client, &C::syncSucceeded, this, [this] {
        setCloudStatus(
            tr("Signed in as %1 · report synced at %2")
                .arg(m_client.email(), m_state.clock().now().toLocalTime().toString(QStringLiteral("HH:mm"))));
        // Each successful push reloads the recent reports, so the list includes the row just sent.
        m_client.fetchRecentReports(kRecentReportDays);
    });
    connect(&m_client, &C::syncFailed, this, [this](const QString &message) {
        setCloudStatus(tr("Signed in as %1 · %2").arg(m_client.email(), message));
    });
    // A reply that arrives after sign-out is dropped, so the cleared list stays empty.
    connect(&m_client, &C::recentReportsLoaded, this, [this](const QVariantList &reports) {
        if (m_client.isSignedIn()) {
            m_cloudReports = reports;
            m_cloudReportError.clear();
            emit reportsChanged();
        }
    });
    connect(&m_client, &C::recentReportsFailed, this, [this](const QString &message) {
        if (m_client.isSignedIn()) {
            m_cloudReportError = message;
            emit reportsChanged();
        }
    });
    connect(&m_client, &C::sessionEnded, this, &CloudSync::setCloudStatus);
    connect(&m_client, &C::pendingCommandsLoaded, this, [this](const QVariantList &commands) {
        for (const QVariant &command : commands) {
            takePendingCommand(command.toMap());
        }
    });
    connect(&m_client, &C::commandClaimed, this, &CloudSync::applyPendingCommand);
    connect(&m_client, &C::commandClaimRefused, this, [this](const QString &id) {
        // Not this computer's to run now: another claim has it, or the claim did not arrive (then a later poll
        // that still finds it pending tries again).
        m_claimed.remove(id);
    });
    connect(&m_client, &C::deviceStateLoaded, this, [this](const QVariantList &devices) {
        m_devices = devices;
        emit devicesChanged();
    });
    connect(&m_client, &C::deviceStateFailed, this,
            [this](const QString &message) { setDevicesStatus(tr("Couldn't load your devices: %1").arg(message)); });
    connect(&m_client, &C::deviceRegistrationFailed, this, &CloudSync::setDevicesStatus);
    // The device list is fetched again so the removed device leaves it.
    connect(&m_client, &C::deviceRemoved, this, [this] {
        setDevicesStatus(tr("The device was removed from your account."));
        m_client.fetchDeviceState();
    });
    connect(&m_client, &C::deviceRemovalFailed, this, &CloudSync::setDevicesStatus);
}

void CloudSync::startWithStoredSession()
{
    // Unlike onSignedIn, a restored session keeps its cached reports and skips the legacy purge,
    // fetching reports directly.
    if (!m_client.isSignedIn()) {
        return;
    }
    emit reportsChanged();
    pushDailyReport();
    m_client.fetchRecentReports(kRecentReportDays);
    startAccountWork();
}

void CloudSync::onSignedIn()
{
    pushDailyReport();
    // Reports of a previous account are cleared and announced before the purge; the fetch follows
    // from legacyReportsPurged.
    m_cloudReports.clear();
    m_cloudReportError.clear();
    emit reportsChanged();
    m_client.purgeLegacyReports();
    startAccountWork();
}

// Registration, the device list, the settings copy and the command poll, in that order.
void CloudSync::startAccountWork()
{
    // The poll both starts its timer and fetches once now, so commands waiting at sign-in are not
    // left until the first tick.
    m_client.registerDevice();
    m_client.fetchDeviceState();
    m_settings->start();
    m_commandPollTimer->start();
    m_client.fetchPendingCommands();
}

void CloudSync::onSignedOut()
{
    m_commandPollTimer->stop();
    m_settings->stop();
    // Forgetting claimed ids lets a command still pending be claimed again after the next sign-in.
    m_claimed.clear();
    m_devices.clear();
    emit devicesChanged();
    m_cloudReports.clear();
    m_cloudReportError.clear();
    emit reportsChanged();
}

void CloudSync::refreshReports()
{
    if (m_client.isSignedIn()) {
        m_cloudReportError.clear();
        m_client.fetchRecentReports(kRecentReportDays);
    }
    // Emitted even when signed out, so views redraw the empty or cached state.
    emit reportsChanged();
}

QVariantMap CloudSync::dailyReportRow() const
{
    // One value of now serves the row; screen time goes from minutes to milliseconds in 64 bits,
    // so 90 minutes gives 5400000.
    const QDateTime now = m_state.clock().now();
    return {
        {QStringLiteral("day_id"), m_state.clock().todayKey()},
        {QStringLiteral("score"), m_state.healthScore()},
        {QStringLiteral("computed_at"), now.toMSecsSinceEpoch()},
        {QStringLiteral("app_version_name"), QCoreApplication::applicationVersion()},
        {QStringLiteral("app_version_code"), 1},
        {QStringLiteral("protection_enabled"), m_state.protectionEnabled()},
        {QStringLiteral("break_reminder_enabled"), m_state.breakReminderEnabled()},
        {QStringLiteral("relax_eyes_reminder_enabled"), m_state.relaxEyesReminderEnabled()},
        {QStringLiteral("focus_mode_enabled"), m_state.gamingModeEnabled()},
        {QStringLiteral("screen_on_millis"), qint64(m_state.todayScreenMinutes()) * 60000},
    };
}

void CloudSync::pushDailyReport()
{
    if (m_client.isSignedIn()) {
        m_client.syncDailyReport(dailyReportRow());
    }
}

void CloudSync::takePendingCommand(const QVariantMap &command)
{
    const QString id = command.value(QStringLiteral("id")).toString();
    if (id.isEmpty() || m_claimed.contains(id)) {
        return; // no id to report it under, or already claimed here (its completion may still be on its way)
    }
    // The id is recorded before the claim is sent, so a poll that returns the same command while
    // the claim is on its way does not claim it twice.
    m_claimed.insert(id);
    m_client.claimCommand(command);
}

void CloudSync::applyPendingCommand(const QVariantMap &command)
{
    const QString id = command.value(QStringLiteral("id")).toString();
    // Without an id the outcome cannot be reported, so nothing runs.
    if (id.isEmpty()) {
        return;
    }
    const QString name = command.value(QStringLiteral("command")).toString();
    const QVariantMap payload = command.value(QStringLiteral("payload")).toMap();
    bool success = true;
    QString error;
    if (name == QLatin1String("set_protection")) {
        const bool enabled = payload.value(QStringLiteral("enabled")).toBool();
        // The payload's enabled value becomes 1 or 0 for the action; a missing value reads as
        // false and switches protection off.
        AppAction{AppAction::Kind::SetProtection, enabled ? 1 : 0}.applyTo(m_state);
    } else if (name == QLatin1String("set_intensity")) {
        AppAction{AppAction::Kind::SetIntensity, payload.value(QStringLiteral("value")).toInt()}.applyTo(m_state);
    } else if (name == QLatin1String("start_relax")) {
        // The relax reminder may hold a modal break for minutes: it opens from the event loop, after the
        // command is reported, so the poll meanwhile neither repeats it nor waits for it.
        QMetaObject::invokeMethod(this, &CloudSync::relaxReminderRequested, Qt::QueuedConnection);
    } else {
        // Unknown command names are not run but reported as failed, with the name in the error.
        success = false;
        error = QStringLiteral("Unsupported command \"%1\".").arg(name);
    }
    // Every command with an id is completed here, start_relax included, before its reminder opens.
    m_client.completeCommand(id, success, error);
}

void CloudSync::setCloudStatus(const QString &text)
{
    // Stored as well as emitted, so the latest text stays available after the signal.
    m_cloudStatus = text;
    emit cloudStatusChanged(text);
}

void CloudSync::setDevicesStatus(const QString &text)
{
    m_devicesStatus = text;
    emit devicesStatusChanged(text);
}
