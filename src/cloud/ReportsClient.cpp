/*
 * Sends this account's daily eye reports to the eye_health_daily REST table, always through
 * SupabaseAuth::authorised, which waits for a session restore, fetches the configuration and
 * refreshes the token first. Results come back only as signals. syncDailyReport upserts a row
 * tagged with this installation's platform and records the first day this installation reported.
 * fetchRecentReports reads back that platform's newest rows. purgeLegacyReports deletes rows that
 * match the early client's platform and placeholder screen time and are dated before that recorded
 * first day. If nothing has been recorded yet, today is used as the cut-off.
 */
#include "cloud/ReportsClient.h"

#include "cloud/CloudJson.h"
#include "cloud/CloudSession.h"
#include "cloud/SupabaseAuth.h"
#include "state/Clock.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

ReportsClient::ReportsClient(SupabaseAuth &auth, const QString &platform, QObject *parent)
    : QObject(parent), m_auth(auth), m_platform(platform)
{}

void ReportsClient::syncDailyReport(const QVariantMap &row)
{
    // When signed out, nothing is sent and no signal is emitted.
    if (!m_auth.isSignedIn()) {
        return;
    }
    // Any platform value already present in the row is replaced, because insert overwrites the
    // key.
    QVariantMap withPlatform(row);
    withPlatform.insert(QStringLiteral("platform"), m_platform);
    // Rows of days from this one on are this installation's own: the legacy clean-up never looks at them.
    const QString day = row.value(QStringLiteral("day_id")).toString();
    // Only the first sync that carries a non-empty day records it. Later days never move this
    // cut-off.
    if (!day.isEmpty() && CloudSession::firstReportDay(m_auth.store()).isEmpty()) {
        CloudSession::setFirstReportDay(m_auth.store(), day);
    }
    const QByteArray body = QJsonDocument(QJsonObject::fromVariantMap(withPlatform)).toJson(QJsonDocument::Compact);
    // The failure callback gets the message, followed by the texts used when the session expired
    // before and after the request.
    const SupabaseAuth::Failure failure{[this](const QString &message) { emit syncFailed(message); },
                                        SupabaseAuth::kExpiredDash, SupabaseAuth::kExpiredDash};
    // on_conflict with merge-duplicates turns the POST into an upsert on (user_id, day_id,
    // platform), so a second sync of the same day replaces that row instead of adding one.
    // return=minimal means no body is expected back.
    m_auth.authorised("POST", QStringLiteral("/rest/v1/eye_health_daily"), {{"on_conflict", "user_id,day_id,platform"}},
                      "resolution=merge-duplicates,return=minimal", body, failure, [this](const CloudReply &reply) {
                          if (reply.succeeded()) {
                              emit syncSucceeded();
                          } else {
                              emit syncFailed(
                                  CloudJson::failureMessage(reply.body, tr("Sync failed (%1)."), reply.status));
                          }
                      });
}

void ReportsClient::fetchRecentReports(int days)
{
    if (!m_auth.isSignedIn()) {
        // Signed out counts as "no reports" rather than a failure, so listeners always get a list.
        emit recentReportsLoaded(QVariantList());
        return;
    }
    // A value of 0 is raised to 1, and 90 is lowered to 30.
    const int clamped = std::clamp(days, 1, 30);
    // Rows come back newest first, and the limit keeps only the latest `clamped` ones of this
    // platform.
    const SupabaseAuth::Query query{{"select", "day_id,score,screen_on_millis,computed_at"},
                                    {"platform", QStringLiteral("eq.%1").arg(m_platform)},
                                    {"order", "day_id.desc"},
                                    {"limit", QString::number(clamped)}};
    const SupabaseAuth::Failure failure{[this](const QString &message) { emit recentReportsFailed(message); },
                                        SupabaseAuth::kExpiredHyphen, SupabaseAuth::kExpiredHyphen};
    m_auth.authorised("GET", QStringLiteral("/rest/v1/eye_health_daily"), query, QByteArray(), QByteArray(), failure,
                      [this](const CloudReply &reply) {
                          if (!reply.succeeded()) {
                              emit recentReportsFailed(CloudJson::failureMessage(
                                  reply.body, tr("Report download failed (%1)."), reply.status));
                          } else if (!CloudJson::isArray(reply.body)) {
                              emit recentReportsFailed(tr("The report response from the cloud was invalid."));
                          } else {
                              emit recentReportsLoaded(CloudJson::toVariantList(CloudJson::parseArray(reply.body)));
                          }
                      });
}

// Only the early client's rows go: its platform, its placeholder value, and days before this installation
// uploaded its first report (a real day of exactly 4 h 46 min, or another platform's row, stays).
void ReportsClient::purgeLegacyReports()
{
    // Every path here emits legacyReportsPurged: signed out, already done, failed or answered. A
    // caller waiting on it always continues.
    if (!m_auth.isSignedIn() || m_legacyPurgeDone) {
        emit legacyReportsPurged();
        return;
    }
    QString firstDay = CloudSession::firstReportDay(m_auth.store());
    // With no first report recorded, only rows dated before today are candidates.
    if (firstDay.isEmpty()) {
        firstDay = m_auth.clock().todayKey();
    }
    // The three filters must all match for a row to be deleted.
    const SupabaseAuth::Query query{{"platform", QStringLiteral("eq.%1").arg(QLatin1String(kLegacyPlatform))},
                                    {"screen_on_millis", QStringLiteral("eq.%1").arg(kLegacyScreenOnMillis)},
                                    {"day_id", QStringLiteral("lt.%1").arg(firstDay)}};
    // A failure, for example no configuration or no refresh, leaves m_legacyPurgeDone unset, so a
    // later call tries again.
    const SupabaseAuth::Failure failure{[this](const QString &) { emit legacyReportsPurged(); }, QString(), QString()};
    m_auth.authorised("DELETE", QStringLiteral("/rest/v1/eye_health_daily"), query, "return=minimal", QByteArray(),
                      failure, [this](const CloudReply &) {
                          // The handler runs for any reply that gets past the 401 retry, whatever
                          // its status, and marks the clean-up done for the rest of this object's
                          // life.
                          m_legacyPurgeDone = true;
                          emit legacyReportsPurged();
                      });
}
