#pragma once

#include "state/PrefKeys.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

class AppState;

// The settings that follow the account across devices, as one flat JSON object of ten members: how they are
// taken from the program's state and how a received copy is applied to it.
namespace CloudSettingsSnapshot {

// The ten members in their order.
const QStringList &members();
// The preferences they carry.
PrefKeys keys();
// The object of the ten members from the current values.
QJsonObject take(const AppState &state);
// Applies a received object as one change: members absent from it are left alone, unknown members ignored.
void apply(AppState &state, const QJsonObject &snapshot);
// A received member's value as this computer would hold it once applied (a boolean, a rounded and clamped
// intensity, a whole number), so that values written in another form by another platform compare equal.
QJsonValue normalised(const QString &member, const QJsonValue &value);
// How a received value is read as a boolean: only true, a non-zero whole number that fits an int, or the
// text "true" in any letter case count as true.
bool jsonToBool(const QJsonValue &value);

} // namespace CloudSettingsSnapshot
