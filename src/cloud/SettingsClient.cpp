/*
 * Keeps the account's single settings row in the user_settings table in step with this computer,
 * using updated_at_ms as an optimistic version stamp. fetchCloudSettings only reads the row.
 * pushCloudSettings runs upload and then store. upload reads the current row and either hands back
 * a copy newer than seenAtMs through cloudSettingsNewer, or lays the changes over the cloud
 * payload. store then writes on the condition that the row still carries the time that was read
 * (PATCH), or inserts it as the first row (POST). When that write touches no row, upload runs
 * again, up to kWriteAttempts times in all. Every outcome reaches callers as a signal.
 */
#include "cloud/SettingsClient.h"

#include "cloud/CloudJson.h"
#include "cloud/SupabaseAuth.h"

#include <QJsonArray>
#include <QJsonDocument>

// Only the first element is used. Any others are ignored.
SettingsClient::Row SettingsClient::firstRow(const QByteArray &body)
{
    const QJsonArray rows = CloudJson::parseArray(body);
    if (rows.isEmpty()) {
        // An empty array, or a body that is not an array, gives a Row with an empty payload and
        // time 0.
        return {};
    }
    const QJsonObject row = rows.first().toObject();
    // A missing or non-numeric updated_at_ms becomes 0.
    return {row.value(QStringLiteral("payload")).toObject(),
            row.value(QStringLiteral("updated_at_ms")).toVariant().toLongLong()};
}

SettingsClient::SettingsClient(SupabaseAuth &auth, QObject *parent) : QObject(parent), m_auth(auth) {}

SupabaseAuth::Failure SettingsClient::failure()
{
    // Every request of this class shares this one failure route, with both expiry texts filled in.
    return {[this](const QString &message) { emit cloudSettingsFailed(message); }, SupabaseAuth::kExpiredDash,
            SupabaseAuth::kExpiredHyphen};
}

void SettingsClient::fetchCloudSettings()
{
    if (!m_auth.isSignedIn()) {
        // Signed out, listeners get an empty payload with time 0, the same as for an account with
        // no row yet.
        emit cloudSettingsLoaded(QVariantMap(), 0);
        return;
    }
    m_auth.authorised("GET", QStringLiteral("/rest/v1/user_settings"), {{"select", "payload,updated_at_ms"}},
                      QByteArray(), QByteArray(), failure(), [this](const CloudReply &reply) {
                          if (!reply.succeeded()) {
                              emit cloudSettingsFailed(CloudJson::failureMessage(
                                  reply.body, tr("Settings download failed (%1)."), reply.status));
                              return;
                          }
                          const Row row = firstRow(reply.body);
                          emit cloudSettingsLoaded(row.payload.toVariantMap(), row.updatedAtMs);
                      });
}

void SettingsClient::pushCloudSettings(const QVariantMap &changes, qint64 updatedAtMs, qint64 seenAtMs)
{
    // Signed out, nothing is sent and no signal is emitted.
    if (!m_auth.isSignedIn()) {
        return;
    }
    // Attempts are counted from 1 and compared against kWriteAttempts in store's handler.
    upload(changes, updatedAtMs, seenAtMs, 1);
}

void SettingsClient::upload(const QVariantMap &changes, qint64 updatedAtMs, qint64 seenAtMs, int attempt)
{
    m_auth.authorised("GET", QStringLiteral("/rest/v1/user_settings"), {{"select", "payload,updated_at_ms"}},
                      QByteArray(), QByteArray(), failure(),
                      [this, changes, updatedAtMs, seenAtMs, attempt](const CloudReply &reply) {
                          // Without the cloud's copy in hand nothing is stored: it could hold keys of other platforms,
                          // or newer values, that an upload would lose.
                          if (!reply.succeeded()) {
                              emit cloudSettingsFailed(CloudJson::failureMessage(
                                  reply.body, tr("Settings sync failed (%1)."), reply.status));
                              return;
                          }
                          // Existence is checked separately, because firstRow's time of 0 cannot
                          // tell a missing row from one stamped 0.
                          const bool exists = !CloudJson::parseArray(reply.body).isEmpty();
                          const Row row = firstRow(reply.body);
                          // With seenAtMs 1000, a cloud row at 1500 is handed back and nothing is
                          // written, while a row at 1000 or earlier is overwritten. When no row
                          // exists, the POST path is always taken.
                          if (exists && row.updatedAtMs > seenAtMs) {
                              emit cloudSettingsNewer(row.payload.toVariantMap(), row.updatedAtMs);
                              return;
                          }
                          // Local keys overwrite cloud keys one by one. Keys that only the cloud
                          // holds stay in the payload.
                          QJsonObject merged = row.payload;
                          const QJsonObject local = QJsonObject::fromVariantMap(changes);
                          for (auto it = local.constBegin(); it != local.constEnd(); ++it) {
                              merged.insert(it.key(), it.value());
                          }
                          // The read row's time becomes the PATCH condition. Without a row,
                          // std::nullopt selects the first-row insert.
                          store(changes, merged, exists ? std::optional<qint64>(row.updatedAtMs) : std::nullopt,
                                updatedAtMs, seenAtMs, attempt);
                      });
}

// Replaces the row that was read, recognised by its time, or inserts the first row; either matches nothing when
// another device wrote in between, and the upload then starts over from a fresh read.
void SettingsClient::store(const QVariantMap &changes, const QJsonObject &merged, std::optional<qint64> readAtMs,
                           qint64 updatedAtMs, qint64 seenAtMs, int attempt)
{
    // The new time written here becomes the condition that the next writer's PATCH must match.
    const QJsonObject body{{QStringLiteral("payload"), merged}, {QStringLiteral("updated_at_ms"), updatedAtMs}};
    // Both writes ask for return=representation, so a non-empty array means a row was written. An
    // empty array means the condition matched nothing, because another device changed the row or
    // inserted it first. With kWriteAttempts 3, attempts 1 and 2 start over and the third reports
    // the failure.
    const auto handler = [this, changes, updatedAtMs, seenAtMs, attempt](const CloudReply &reply) {
        if (!reply.succeeded()) {
            emit cloudSettingsFailed(
                CloudJson::failureMessage(reply.body, tr("Settings sync failed (%1)."), reply.status));
        } else if (!CloudJson::parseArray(reply.body).isEmpty()) {
            emit cloudSettingsPushed();
        } else if (attempt < kWriteAttempts) {
            upload(changes, updatedAtMs, seenAtMs, attempt + 1);
        } else {
            emit cloudSettingsFailed(tr("The settings kept changing on another device."));
        }
    };
    const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
    if (readAtMs) {
        // Matches only when updated_at_ms still equals the time that was read.
        m_auth.authorised("PATCH", QStringLiteral("/rest/v1/user_settings"),
                          {{"updated_at_ms", QStringLiteral("eq.%1").arg(*readAtMs)}}, "return=representation", json,
                          failure(), handler);
    } else {
        // ignore-duplicates on user_id means that if a row appeared since the read, nothing is
        // inserted and the empty reply triggers a fresh upload.
        m_auth.authorised("POST", QStringLiteral("/rest/v1/user_settings"), {{"on_conflict", "user_id"}},
                          "resolution=ignore-duplicates,return=representation", json, failure(), handler);
    }
}
