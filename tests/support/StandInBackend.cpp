/*
 * Installs responders on a recording server for the settings row and the command queue. Every
 * responder reads and changes this object's public fields, so a test prepares the backend's state
 * through those fields and reads back what the program wrote. Settings requests of every method
 * first pass a shared failure counter that answers 503 without touching the row. Both successful
 * row writes, insert and change, go through one helper that stores the row and counts the write.
 */
#include "StandInBackend.h"

#include "RecordingHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QUrlQuery>

namespace {

// Arrays stay arrays; anything else is written as an object, so a value that is not an object
// becomes "{}".
QByteArray compact(const QJsonValue &value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// The decoded value of the named query item, or empty when the query lacks it.
QString queryValue(const RecordedRequest &request, const QString &name)
{
    return QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(name);
}

} // namespace

StandInBackend::StandInBackend(RecordingHttpServer &server)
{
    // Wraps each settings answer: while failures remain, one is used up and 503 is returned
    // without calling `answer`, so a failed request changes neither the row nor `settingsWrites`.
    // With `settingsFailures` at 2, the next two settings requests fail, whatever their method.
    const auto unavailable = [this](const auto &answer) {
        if (settingsFailures > 0) {
            --settingsFailures;
            return CannedResponse::json(503, R"({"message":"Service temporarily unavailable"})");
        }
        return answer();
    };
    server.respond("GET", "/rest/v1/user_settings", [this, unavailable](const RecordedRequest &) {
        return unavailable([this] {
            QJsonArray rows;
            // No row gives an empty array.
            if (hasSettingsRow) {
                rows.append(QJsonObject{{QStringLiteral("payload"), settingsPayload},
                                        {QStringLiteral("updated_at_ms"), settingsUpdatedAtMs}});
            }
            return CannedResponse::json(200, compact(rows));
        });
    });
    // The first row is inserted only while there is none (resolution=ignore-duplicates); a change replaces the
    // row only while it is the one the writer read (updated_at_ms=eq.<time read>). Each answers the rows written.
    const auto written = [this](const RecordedRequest &request) {
        // The body's payload and updated_at_ms become the row, and the reply echoes the whole body
        // as a one-element array.
        const QJsonObject body = request.jsonBody();
        setSettingsRow(body.value(QStringLiteral("payload")).toObject(),
                       body.value(QStringLiteral("updated_at_ms")).toInteger());
        ++settingsWrites;
        return CannedResponse::json(200, compact(QJsonArray{body}));
    };
    server.respond("POST", "/rest/v1/user_settings", [this, unavailable, written](const RecordedRequest &request) {
        return unavailable(
            [this, request, written] { return hasSettingsRow ? CannedResponse::json(200, "[]") : written(request); });
    });
    server.respond("PATCH", "/rest/v1/user_settings", [this, unavailable, written](const RecordedRequest &request) {
        return unavailable([this, request, written] {
            // Runs and is cleared before the check below, so a test can move `settingsUpdatedAtMs`
            // here and make this write lose.
            if (beforeSettingsWrite) {
                beforeSettingsWrite(); // another device writes in between
                beforeSettingsWrite = nullptr;
            }
            const QString expected = queryValue(request, QStringLiteral("updated_at_ms"));
            // With the row stored at 1000, only a filter "eq.1000" writes; "eq.999", a missing
            // filter or no row at all gets "[]" and leaves the row unchanged.
            if (!hasSettingsRow || expected != QStringLiteral("eq.%1").arg(settingsUpdatedAtMs)) {
                return CannedResponse::json(200, "[]");
            }
            return written(request);
        });
    });
    server.respond("GET", "/rest/v1/device_commands", [this](const RecordedRequest &) {
        QJsonArray rows;
        for (const Command &command : commands) {
            if (command.status == QLatin1String("pending")) {
                rows.append(QJsonObject{{QStringLiteral("id"), command.id},
                                        {QStringLiteral("command"), command.command},
                                        {QStringLiteral("payload"), command.payload}});
            }
        }
        return CannedResponse::json(200, compact(rows));
    });
    server.respond("PATCH", "/rest/v1/device_commands", [this](const RecordedRequest &request) {
        // Drops the three characters of "eq." from the filter, so "id=eq.c1" gives "c1".
        const QString id = queryValue(request, QStringLiteral("id")).mid(3);
        const QString status = request.jsonBody().value(QStringLiteral("status")).toString();
        // A filter on status "eq.pending" marks a claim; every other PATCH on this path is treated
        // as a completion.
        if (queryValue(request, QStringLiteral("status")) == QLatin1String("eq.pending")) {
            if (claimsUnknown) {
                return CannedResponse::json(
                    400, R"({"code":"23514","message":"new row for relation \"device_commands\" violates check )"
                         R"(constraint \"device_commands_status_check\""})");
            }
            Command *command = find(id);
            // A listed command is moved to executing here, on each claim, so the check below finds
            // it no longer pending and answers "[]".
            if (command && claimedElsewhere.contains(id)) {
                command->status = QStringLiteral("executing");
            }
            if (!command || command->status != QLatin1String("pending")) {
                return CannedResponse::json(200, "[]");
            }
            // The claim stores whatever status the body carries.
            command->status = status;
            return CannedResponse::json(200, compact(QJsonArray{QJsonObject{{QStringLiteral("id"), id}}}));
        }
        // A completion is answered after the delay, and the timer stores its status after the same
        // delay. An unknown id still gets 204 and changes nothing.
        CannedResponse answer = CannedResponse::json(204, QByteArray());
        answer.delayMs = completionDelayMs;
        QTimer::singleShot(completionDelayMs, [this, id, status] {
            if (Command *command = find(id)) {
                command->status = status;
            }
        });
        return answer;
    });
}

void StandInBackend::setSettingsRow(const QJsonObject &payload, qint64 updatedAtMs)
{
    hasSettingsRow = true;
    settingsPayload = payload;
    settingsUpdatedAtMs = updatedAtMs;
}

// Returns a pointer into `commands`, or null when no command has that id.
StandInBackend::Command *StandInBackend::find(const QString &id)
{
    for (Command &command : commands) {
        if (command.id == id) {
            return &command;
        }
    }
    return nullptr;
}
