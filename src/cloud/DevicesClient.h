#pragma once

#include "cloud/CloudHttp.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

class SupabaseAuth;

// This installation's device entry, the account's device list, and the remote commands addressed to this
// computer: polled, claimed before they run (so that each runs once) and completed.
class DevicesClient : public QObject {
    Q_OBJECT

public:
    DevicesClient(SupabaseAuth &auth, const QString &platform, const QString &deviceLabel, QObject *parent = nullptr);

    void registerDevice();
    void fetchDeviceState();
    void removeDevice(const QString &deviceId);
    void fetchPendingCommands();
    // Marks the command as executing on the server, on the condition that it is still pending: commandClaimed
    // when this computer got it, commandClaimRefused when another poll (or device) had it already or the claim
    // did not reach the server.
    void claimCommand(const QVariantMap &command);
    void completeCommand(const QString &commandId, bool success, const QString &error);

    // Whether a refused claim comes from a backend whose schema predates claims (its commands then run unclaimed).
    static bool claimsUnknown(const CloudReply &reply);

signals:
    void pendingCommandsLoaded(const QVariantList &commands);
    void commandClaimed(const QVariantMap &command);
    void commandClaimRefused(const QString &commandId);
    void deviceRegistered(const QVariantMap &device);
    void deviceRegistrationFailed(const QString &message);
    void deviceStateLoaded(const QVariantList &devices);
    void deviceStateFailed(const QString &message);
    void deviceRemoved(const QString &deviceId);
    void deviceRemovalFailed(const QString &message);

private:
    QString isoNow() const;

    SupabaseAuth &m_auth;
    QString m_platform;
    QString m_deviceLabel;
};
