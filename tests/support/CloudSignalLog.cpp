/*
 * Turns every signal of one client into a line of text in `entries`, in the order the signals
 * arrive, so a test can compare the whole sequence with a list of expected strings. Small
 * factories build slots that capture the signal's name and format its arguments. Maps and lists go
 * through the compact JSON writers below. `waitFor` and `settle` spin the event loop, because the
 * client's replies only arrive while it runs.
 */
#include "CloudSignalLog.h"

#include "cloud/SupabaseClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Compact JSON has no spaces or newlines, so an empty map reads "{}" and an empty list "[]", which
// keeps expected strings short.
QString compact(const QVariantMap &map)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

QString compact(const QVariantList &list)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(list)).toJson(QJsonDocument::Compact));
}

} // namespace

CloudSignalLog::CloudSignalLog(SupabaseClient *client)
{
    // Each factory returns a new slot with the signal's name captured, so one connect line per
    // signal stays short and the prefixes cannot drift apart.
    const auto text = [this](const char *name) {
        return
            [this, name](const QString &value) { entries.append(QLatin1String(name) + QStringLiteral(": ") + value); };
    };
    // For signals without arguments: only the name is recorded, with no ": " after it.
    const auto bare = [this](const char *name) { return [this, name] { entries.append(QLatin1String(name)); }; };
    // List arguments such as report rows, commands or device states are written as one compact
    // JSON array.
    const auto list = [this](const char *name) {
        return [this, name](const QVariantList &value) {
            entries.append(QLatin1String(name) + QStringLiteral(": ") + compact(value));
        };
    };
    using C = SupabaseClient;
    // The log is the context object of every connection, so the slots are dropped when the log is
    // destroyed, even if the client lives on.
    connect(client, &C::signedIn, this, text("signedIn"));
    connect(client, &C::profileUpdated, this, bare("profileUpdated"));
    connect(client, &C::authFailed, this, text("authFailed"));
    connect(client, &C::registrationPending, this, text("registrationPending"));
    connect(client, &C::signedOut, this, bare("signedOut"));
    connect(client, &C::sessionEnded, this, text("sessionEnded"));
    connect(client, &C::syncSucceeded, this, bare("syncSucceeded"));
    connect(client, &C::syncFailed, this, text("syncFailed"));
    connect(client, &C::recentReportsLoaded, this, list("recentReportsLoaded"));
    connect(client, &C::recentReportsFailed, this, text("recentReportsFailed"));
    connect(client, &C::legacyReportsPurged, this, bare("legacyReportsPurged"));
    // Two-argument signals are formatted by hand, with the map as JSON, then a space and the
    // timestamp, e.g. "cloudSettingsLoaded: {} 0".
    connect(client, &C::cloudSettingsLoaded, this, [this](const QVariantMap &payload, qint64 updatedAtMs) {
        entries.append(QStringLiteral("cloudSettingsLoaded: %1 %2").arg(compact(payload)).arg(updatedAtMs));
    });
    connect(client, &C::cloudSettingsPushed, this, bare("cloudSettingsPushed"));
    connect(client, &C::cloudSettingsNewer, this, [this](const QVariantMap &payload, qint64 updatedAtMs) {
        entries.append(QStringLiteral("cloudSettingsNewer: %1 %2").arg(compact(payload)).arg(updatedAtMs));
    });
    connect(client, &C::cloudSettingsFailed, this, text("cloudSettingsFailed"));
    connect(client, &C::pendingCommandsLoaded, this, list("pendingCommandsLoaded"));
    // Single-map signals are written as "name: " followed by the compact map.
    connect(client, &C::commandClaimed, this, [this](const QVariantMap &command) {
        entries.append(QStringLiteral("commandClaimed: ") + compact(command));
    });
    connect(client, &C::commandClaimRefused, this, text("commandClaimRefused"));
    connect(client, &C::deviceRegistered, this, [this](const QVariantMap &device) {
        entries.append(QStringLiteral("deviceRegistered: ") + compact(device));
    });
    connect(client, &C::deviceRegistrationFailed, this, text("deviceRegistrationFailed"));
    connect(client, &C::deviceStateLoaded, this, list("deviceStateLoaded"));
    connect(client, &C::deviceStateFailed, this, text("deviceStateFailed"));
    connect(client, &C::deviceRemoved, this, text("deviceRemoved"));
    connect(client, &C::deviceRemovalFailed, this, text("deviceRemovalFailed"));
}

// Counts all entries recorded so far, not only new ones, so a test either clears first or passes
// the running total.
bool CloudSignalLog::waitFor(int count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return entries.size() >= count; }, timeoutMs);
}

// Static, because it only waits; any signals that arrive in the meantime still land in `entries`.
void CloudSignalLog::settle(int milliseconds)
{
    QTest::qWait(milliseconds);
}
