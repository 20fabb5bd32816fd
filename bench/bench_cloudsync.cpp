// Prints what the cloud work adds to every settings change and usage tick of a signed-in window: the settings
// change detection (snapshot taken and compared) and the Reports page rebuilt from 30 local and 30 cloud
// days; and what a session save costs (the store is synced to disk).
//
// QT_QPA_PLATFORM=offscreen bench_cloudsync [rounds]

#include "app/pages/ReportsPage.h"
#include "app/runtime/CloudSync.h"
#include "cloud/CloudSession.h"
#include "cloud/CloudSettingsSync.h"
#include "cloud/SupabaseClient.h"
#include "state/AppState.h"
#include "state/Clock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // A non-number or a value below 1 becomes 1 round, because toInt gives 0 and max lifts it to
    // 1; with no argument there are 2000 rounds.
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 2000;
    QTemporaryDir dir;
    // Every native-format, user-scope QSettings opened after this reads and writes under the
    // temporary folder, so the seeded history and the session below land there.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());

    const QDate today(2026, 3, 14);
    UsageHistory history;
    QVariantList cloudRows;
    // Cloud rows sit three days earlier than local ones. At i = 30 the local day is 30 days before
    // today and the cloud day is 33 days before, so the two sets share 27 days. Local hours follow
    // i % 9, so i = 9 and i = 18 give 0 hours.
    for (int i = 30; i >= 1; --i) {
        history.archive(
            UsageDayRecord{today.addDays(-i).toString(Qt::ISODate), 3600 * (i % 9), 600, 2400, 2, 1, 6, false});
        // Screen-on time grows by 10 minutes per day. At i = 30 it is 18,000,000 ms.
        cloudRows.append(QVariantMap{{QStringLiteral("day_id"), today.addDays(-i - 3).toString(Qt::ISODate)},
                                     {QStringLiteral("score"), 60 + i},
                                     {QStringLiteral("screen_on_millis"), qint64(i) * 600000}});
    }
    {
        // Kept in its own scope so this QSettings is destroyed, and its values written, before
        // AppState reads the store.
        QSettings seed(QStringLiteral("Brookvane"), QStringLiteral("GlarewellWindows"));
        seed.setValue(QStringLiteral("usageHistory"), QString::fromUtf8(history.toJson()));
        seed.setValue(QStringLiteral("usageBackfilled"), true);
    }
    CloudSession session;
    session.accessToken = QStringLiteral("token");
    session.refreshToken = QStringLiteral("refresh");
    // Set later than the manual clock's 9:00 on the same day.
    session.expiresAt = QDateTime(today, QTime(23, 0)).toMSecsSinceEpoch();
    QSettings store(QStringLiteral("Brookvane"), QStringLiteral("GlarewellWindows"));
    session.save(store);

    ManualClock clock(QDateTime(today, QTime(9, 0)));
    AppState state(nullptr, &clock);
    QNetworkAccessManager network;
    // No configuration endpoint: nothing leaves the process.
    SupabaseClient client(&network, QUrl(), QStringLiteral("linux"), QStringLiteral("bench"), nullptr, &clock);
    CloudSync sync(state, client);
    sync.settings().noteLocalChange(); // the first call notes the values
    // Stops the settings push timer so no push fires inside the timed loops.
    sync.settings().pushTimer()->stop();

    QElapsedTimer timer;
    timer.start();
    // Nothing in the state changes between calls, so each call only compares against the snapshot
    // already noted.
    for (int i = 0; i < rounds; ++i) {
        sync.settings().noteLocalChange();
    }
    // Mean in microseconds: 2,000,000 ns over 2000 rounds gives 1 us.
    const double detectUs = static_cast<double>(timer.nsecsElapsed()) / 1e3 / rounds;

    ReportsPage page(state);
    timer.restart();
    for (int i = 0; i < rounds; ++i) {
        page.refresh(cloudRows, true, QString());
    }
    const double pageUs = static_cast<double>(timer.nsecsElapsed()) / 1e3 / rounds;

    // Saves hit the disk, so a twentieth of the rounds are run, at least 1: 2000 rounds give 100
    // saves, 10 rounds give 1.
    const int saves = std::max(1, rounds / 20);
    timer.restart();
    for (int i = 0; i < saves; ++i) {
        // A new token each time, so every save writes a changed value.
        session.accessToken = QStringLiteral("token-%1").arg(i);
        session.save(store);
    }
    const double saveMs = static_cast<double>(timer.nsecsElapsed()) / 1e6 / saves;

    std::printf("settings change detection (snapshot unchanged): %.2f us per state change\n", detectUs);
    std::printf("Reports page rebuild (30 local + 30 cloud days, %lld shown): %.1f us\n",
                static_cast<long long>(page.days().size()), pageUs);
    std::printf("session save (store synced to disk): %.3f ms\n", saveMs);
    return 0;
}
