// The cloud service's replies. The first byte chooses the reply and its HTTP status class, the rest is the body,
// handed to the parsing the client does with it:
//   0 configuration  the configuration endpoint's answer
//   1 token          a sign-in, sign-up or refresh answer (the session's tokens and lifetime, the error text)
//   2 user           the account's profile
//   3 reports        the recent daily reports, merged into the Reports page's days
//   4 settings       the settings copy's row, its payload applied to the settings
//   5 devices        a device registration and the device list, a claim's answer
//   6 commands       the pending remote commands, run the way the command poll runs them
#include "FuzzSupport.h"
#include "TempStore.h"
#include "cloud/CloudJson.h"
#include "cloud/CloudSettingsSnapshot.h"
#include "cloud/DevicesClient.h"
#include "cloud/ReportDays.h"
#include "cloud/SettingsClient.h"
#include "cloud/SupabaseAuth.h"
#include "state/AppAction.h"
#include "state/AppState.h"
#include "state/Clock.h"

#include <QSettings>

namespace {

struct Surroundings {
    TempStore store;
    ManualClock clock{QDateTime(QDate(2026, 3, 14), QTime(10, 0))};
    std::unique_ptr<QSettings> settings = TempStore::open();
    AppState state{*settings, &clock};
    SupabaseAuth auth{nullptr, QUrl(), nullptr, &clock, settings.get()};
};

void applyCommand(AppState &state, const QVariantMap &command)
{
    // As the command poll does once a command is claimed.
    const QString name = command.value(QStringLiteral("command")).toString();
    const QVariantMap payload = command.value(QStringLiteral("payload")).toMap();
    if (name == QLatin1String("set_protection")) {
        AppAction{AppAction::Kind::SetProtection, payload.value(QStringLiteral("enabled")).toBool() ? 1 : 0}.applyTo(
            state);
    } else if (name == QLatin1String("set_intensity")) {
        AppAction{AppAction::Kind::SetIntensity, payload.value(QStringLiteral("value")).toInt()}.applyTo(state);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    static Surroundings *surroundings = new Surroundings;
    if (size == 0) {
        return 0;
    }
    const int kind = data[0] % 7;
    const int status = (data[0] / 7) % 2 == 0 ? 200 : 400 + (data[0] / 14) % 100;
    const CloudReply reply{status, FuzzSupport::bytes(data + 1, size - 1)};
    switch (kind) {
    case 0:
        (void)SupabaseAuth::parseConfiguration(reply.body);
        break;
    case 1: {
        const QJsonObject answer = CloudJson::parseObject(reply.body);
        (void)SupabaseAuth::friendlyAuthError(reply.status, answer);
        if (reply.succeeded() && answer.contains(QStringLiteral("access_token"))) {
            surroundings->auth.storeSession(answer);
            surroundings->auth.storeUserMetadata(answer.value(QStringLiteral("user")).toObject());
        }
        (void)CloudJson::failureMessage(reply.body, QStringLiteral("failed (%1)"), reply.status);
        break;
    }
    case 2:
        surroundings->auth.storeUserMetadata(CloudJson::parseObject(reply.body));
        break;
    case 3:
        if (CloudJson::isArray(reply.body)) {
            (void)ReportDays::toCsv(ReportDays::merge(CloudJson::toVariantList(CloudJson::parseArray(reply.body)),
                                                      QList<int>(ReportDays::kDays, 50),
                                                      QList<int>(ReportDays::kDays, 90), QDate(2026, 3, 14)));
        }
        break;
    case 4: {
        const SettingsClient::Row row = SettingsClient::firstRow(reply.body);
        for (const QString &member : CloudSettingsSnapshot::members()) {
            (void)CloudSettingsSnapshot::normalised(member, row.payload.value(member));
        }
        CloudSettingsSnapshot::apply(surroundings->state, row.payload);
        break;
    }
    case 5:
        (void)CloudJson::parseObject(reply.body).toVariantMap();
        (void)CloudJson::toVariantList(CloudJson::parseArray(reply.body));
        (void)DevicesClient::claimsUnknown(reply);
        break;
    default:
        for (const QVariant &command : CloudJson::toVariantList(CloudJson::parseArray(reply.body))) {
            applyCommand(surroundings->state, command.toMap());
        }
        break;
    }
    return 0;
}
