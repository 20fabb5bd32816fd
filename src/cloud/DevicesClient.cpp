#include "cloud/DevicesClient.h"

#include "cloud/CloudJson.h"
#include "cloud/SupabaseAuth.h"
#include "state/Clock.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

SupabaseAuth::Failure reporting(const std::function<void(const QString &)> &report)
{
    return {report, SupabaseAuth::kExpiredHyphen, SupabaseAuth::kExpiredHyphen};
}

} // namespace

// A backend whose schema predates claims refuses the new status as a check violation; its commands can only
// be run unclaimed, guarded by this computer's memory of what it ran.
bool DevicesClient::claimsUnknown(const CloudReply &reply)
{
    if (reply.status != 400) {
        return false;
    }
    const QJsonObject error = CloudJson::parseObject(reply.body);
    return CloudJson::stringMember(error, QStringLiteral("code")) == QLatin1String("23514") &&
           CloudJson::stringMember(error, QStringLiteral("message")).contains(QLatin1String("status_check"));
}

DevicesClient::DevicesClient(SupabaseAuth &auth, const QString &platform, const QString &deviceLabel, QObject *parent)
    : QObject(parent), m_auth(auth), m_platform(platform), m_deviceLabel(deviceLabel)
{}

QString DevicesClient::isoNow() const
{
    return m_auth.clock().now().toUTC().toString(Qt::ISODate);
}

void DevicesClient::registerDevice()
{
    if (!m_auth.isSignedIn()) {
        return;
    }
    m_auth.ensureDeviceId();
    const QJsonObject body{{QStringLiteral("p_device_id"), m_auth.session().deviceId},
                           {QStringLiteral("p_platform"), m_platform},
                           {QStringLiteral("p_label"), m_deviceLabel}};
    m_auth.authorised("POST", QStringLiteral("/rest/v1/rpc/register_device"), {}, QByteArray(), compact(body),
                      reporting([this](const QString &message) { emit deviceRegistrationFailed(message); }),
                      [this](const CloudReply &reply) {
                          if (reply.succeeded()) {
                              emit deviceRegistered(CloudJson::parseObject(reply.body).toVariantMap());
                          } else {
                              emit deviceRegistrationFailed(CloudJson::failureMessage(
                                  reply.body, tr("Could not register this PC (%1)."), reply.status));
                          }
                      });
}

void DevicesClient::fetchDeviceState()
{
    if (!m_auth.isSignedIn()) {
        emit deviceStateLoaded(QVariantList());
        return;
    }
    const SupabaseAuth::Query query{{"select", "device_id,platform,label,created_at,last_seen_at"},
                                    {"order", "last_seen_at.desc"}};
    m_auth.authorised("GET", QStringLiteral("/rest/v1/devices"), query, QByteArray(), QByteArray(),
                      reporting([this](const QString &message) { emit deviceStateFailed(message); }),
                      [this](const CloudReply &reply) {
                          if (reply.succeeded()) {
                              emit deviceStateLoaded(CloudJson::toVariantList(CloudJson::parseArray(reply.body)));
                          } else {
                              emit deviceStateFailed(
                                  CloudJson::failureMessage(reply.body, tr("Device list failed (%1)."), reply.status));
                          }
                      });
}

void DevicesClient::removeDevice(const QString &deviceId)
{
    if (!m_auth.isSignedIn() || deviceId.isEmpty()) {
        return;
    }
    m_auth.authorised("DELETE", QStringLiteral("/rest/v1/devices"),
                      {{"device_id", QStringLiteral("eq.%1").arg(deviceId)}}, "return=minimal", QByteArray(),
                      reporting([this](const QString &message) { emit deviceRemovalFailed(message); }),
                      [this, deviceId](const CloudReply &reply) {
                          if (reply.succeeded()) {
                              emit deviceRemoved(deviceId);
                          } else {
                              emit deviceRemovalFailed(CloudJson::failureMessage(
                                  reply.body, tr("Could not remove that device (%1)."), reply.status));
                          }
                      });
}

void DevicesClient::fetchPendingCommands()
{
    if (!m_auth.isSignedIn()) {
        return;
    }
    m_auth.ensureDeviceId();
    const SupabaseAuth::Query query{{"select", "id,command,payload,created_at"},
                                    {"target_device_id", QStringLiteral("eq.%1").arg(m_auth.session().deviceId)},
                                    {"status", "eq.pending"},
                                    {"order", "created_at.asc"}};
    m_auth.authorised("GET", QStringLiteral("/rest/v1/device_commands"), query, QByteArray(), QByteArray(),
                      SupabaseAuth::Failure(), [this](const CloudReply &reply) {
                          if (reply.succeeded()) {
                              emit pendingCommandsLoaded(CloudJson::toVariantList(CloudJson::parseArray(reply.body)));
                          }
                      });
}

void DevicesClient::claimCommand(const QVariantMap &command)
{
    const QString id = command.value(QStringLiteral("id")).toString();
    if (!m_auth.isSignedIn() || id.isEmpty()) {
        return;
    }
    const QJsonObject claim{{QStringLiteral("status"), QStringLiteral("executing")},
                            {QStringLiteral("claimed_at"), isoNow()}};
    const SupabaseAuth::Query query{{"id", QStringLiteral("eq.%1").arg(id)}, {"status", "eq.pending"}};
    const SupabaseAuth::Failure refused{[this, id](const QString &) { emit commandClaimRefused(id); }, QString(),
                                        QString()};
    m_auth.authorised("PATCH", QStringLiteral("/rest/v1/device_commands"), query, "return=representation",
                      compact(claim), refused, [this, id, command](const CloudReply &reply) {
                          // The row comes back only when this request moved it from pending to executing.
                          if ((reply.succeeded() && !CloudJson::parseArray(reply.body).isEmpty()) ||
                              claimsUnknown(reply)) {
                              emit commandClaimed(command);
                          } else {
                              emit commandClaimRefused(id);
                          }
                      });
}

void DevicesClient::completeCommand(const QString &commandId, bool success, const QString &error)
{
    if (!m_auth.isSignedIn() || commandId.isEmpty()) {
        return;
    }
    QJsonObject record{{QStringLiteral("status"), success ? QStringLiteral("done") : QStringLiteral("failed")},
                       {QStringLiteral("completed_at"), isoNow()}};
    if (!success && !error.isEmpty()) {
        record.insert(QStringLiteral("error"), error);
    }
    m_auth.authorised("PATCH", QStringLiteral("/rest/v1/device_commands"),
                      {{"id", QStringLiteral("eq.%1").arg(commandId)}}, "return=minimal", compact(record),
                      SupabaseAuth::Failure(), [](const CloudReply &) {});
}
