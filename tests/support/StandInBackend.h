#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class RecordingHttpServer;

// The account's settings row and command queue kept on a recording server the way the backend keeps them:
// the upsert replaces the row, the poll lists the pending commands, a claim moves a pending command to
// executing and returns it (nothing when it is no longer pending), and a completion stores its status.
class StandInBackend {
public:
    struct Command {
        QString id;
        QString command;
        QJsonObject payload;
        QString status = QStringLiteral("pending");
    };

    explicit StandInBackend(RecordingHttpServer &server);

    // The settings row; none until the first upload or until `setSettingsRow`.
    void setSettingsRow(const QJsonObject &payload, qint64 updatedAtMs);
    bool hasSettingsRow = false;
    QJsonObject settingsPayload;
    qint64 settingsUpdatedAtMs = 0;
    // The next this many settings requests fail with 503.
    int settingsFailures = 0;
    // How many writes of the row succeeded.
    int settingsWrites = 0;
    // Runs once, when the next change of the row arrives and before it is looked at.
    std::function<void()> beforeSettingsWrite;

    QList<Command> commands;
    // A completion takes effect (and is answered) only after this long.
    int completionDelayMs = 0;
    // Whether claims are refused the way a backend without them refuses the new status.
    bool claimsUnknown = false;
    // Commands another computer claims between this computer's poll and its claim.
    QStringList claimedElsewhere;

private:
    Command *find(const QString &id);
};
