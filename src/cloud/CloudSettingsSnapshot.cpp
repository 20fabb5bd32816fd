#include "cloud/CloudSettingsSnapshot.h"

#include "state/AppState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace CloudSettingsSnapshot {

const QStringList &members()
{
    static const QStringList names{QStringLiteral("is_protection_enabled"),
                                   QStringLiteral("intensity"),
                                   QStringLiteral("is_break_reminder_enabled"),
                                   QStringLiteral("is_auto_pause_enabled"),
                                   QStringLiteral("is_relax_eyes_reminder_enabled"),
                                   QStringLiteral("relax_eyes_interval_minutes"),
                                   QStringLiteral("relax_eyes_duration_seconds"),
                                   QStringLiteral("is_relax_eyes_fullscreen_enabled"),
                                   QStringLiteral("is_relax_eyes_keep_screen_on_enabled"),
                                   QStringLiteral("is_focus_mode_enabled")};
    return names;
}

PrefKeys keys()
{
    using K = Pref::Key;
    return {K::protectionEnabled,        K::filterIntensity,      K::breakReminderEnabled, K::autoPauseEnabled,
            K::relaxEyesReminderEnabled, K::relaxIntervalMinutes, K::relaxDurationSeconds, K::relaxFullScreenEnabled,
            K::relaxKeepScreenOnEnabled, K::focusEnabled};
}

QJsonObject take(const AppState &state)
{
    QJsonObject snapshot;
    snapshot.insert(QStringLiteral("is_protection_enabled"), state.protectionEnabled());
    snapshot.insert(QStringLiteral("intensity"), state.filterIntensity());
    snapshot.insert(QStringLiteral("is_break_reminder_enabled"), state.breakReminderEnabled());
    snapshot.insert(QStringLiteral("is_auto_pause_enabled"), state.autoPauseEnabled());
    snapshot.insert(QStringLiteral("is_relax_eyes_reminder_enabled"), state.relaxEyesReminderEnabled());
    snapshot.insert(QStringLiteral("relax_eyes_interval_minutes"), state.relaxIntervalMinutes());
    snapshot.insert(QStringLiteral("relax_eyes_duration_seconds"), state.relaxDurationSeconds());
    snapshot.insert(QStringLiteral("is_relax_eyes_fullscreen_enabled"), state.relaxFullScreenEnabled());
    snapshot.insert(QStringLiteral("is_relax_eyes_keep_screen_on_enabled"), state.relaxKeepScreenOnEnabled());
    snapshot.insert(QStringLiteral("is_focus_mode_enabled"), state.focusEnabled());
    return snapshot;
}

bool jsonToBool(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (std::trunc(number) != number || number < std::numeric_limits<int>::min() ||
            number > std::numeric_limits<int>::max()) {
            return false;
        }
        return static_cast<int>(number) != 0;
    }
    case QJsonValue::String:
        return value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    default:
        return false;
    }
}

namespace {

int intensityFrom(const QJsonValue &value)
{
    // std::round rounds half away from zero; clamp before converting so huge numbers cannot overflow.
    double rounded = std::round(value.toDouble(0.0));
    if (!std::isfinite(rounded)) {
        rounded = 0.0;
    }
    return static_cast<int>(std::clamp(rounded, 0.0, 100.0));
}

} // namespace

QJsonValue normalised(const QString &member, const QJsonValue &value)
{
    if (member == QLatin1String("intensity")) {
        return intensityFrom(value);
    }
    if (member == QLatin1String("relax_eyes_interval_minutes") ||
        member == QLatin1String("relax_eyes_duration_seconds")) {
        return value.toInt(0);
    }
    return jsonToBool(value);
}

void apply(AppState &state, const QJsonObject &snapshot)
{
    // A payload is one change, however many of its values differ.
    const AppState::Batch batch(state);
    const auto applyBool = [&](const char *key, void (AppState::*setter)(const bool &)) {
        const auto it = snapshot.constFind(QLatin1String(key));
        if (it != snapshot.constEnd()) {
            (state.*setter)(jsonToBool(it.value()));
        }
    };
    const auto applyInt = [&](const char *key, void (AppState::*setter)(const int &)) {
        const auto it = snapshot.constFind(QLatin1String(key));
        if (it != snapshot.constEnd()) {
            (state.*setter)(it.value().toInt(0));
        }
    };

    applyBool("is_protection_enabled", &AppState::setProtectionEnabled);
    const auto intensity = snapshot.constFind(QLatin1String("intensity"));
    if (intensity != snapshot.constEnd()) {
        state.setFilterIntensity(intensityFrom(intensity.value()));
    }
    applyBool("is_break_reminder_enabled", &AppState::setBreakReminderEnabled);
    applyBool("is_auto_pause_enabled", &AppState::setAutoPauseEnabled);
    applyBool("is_relax_eyes_reminder_enabled", &AppState::setRelaxEyesReminderEnabled);
    applyInt("relax_eyes_interval_minutes", &AppState::setRelaxIntervalMinutes);
    applyInt("relax_eyes_duration_seconds", &AppState::setRelaxDurationSeconds);
    applyBool("is_relax_eyes_fullscreen_enabled", &AppState::setRelaxFullScreenEnabled);
    applyBool("is_relax_eyes_keep_screen_on_enabled", &AppState::setRelaxKeepScreenOnEnabled);
    applyBool("is_focus_mode_enabled", &AppState::setFocusEnabled);
}

} // namespace CloudSettingsSnapshot
