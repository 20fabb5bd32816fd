#include "CloudFixture.h"
#include "StandInBackend.h"
#include "cloud/CloudSession.h"
#include "cloud/CloudSettingsSnapshot.h"
#include "cloud/CloudSettingsSync.h"
#include "state/AppState.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Two computers of one account keeping their settings in step through the settings row of a stand-in backend:
// nothing goes up before the cloud's copy was seen, only what changed here goes up, a newer copy in the cloud
// is applied before an upload, and a key changed on both sides keeps the later change.
class TestCloudSettingsSync : public QObject {
    Q_OBJECT

private:
    // One computer: its own settings file with a signed-in session, its client, state and sync.
    struct Device {
        QTemporaryDir dir;
        std::unique_ptr<QSettings> store;
        std::unique_ptr<SupabaseClient> client;
        std::unique_ptr<AppState> state;
        std::unique_ptr<CloudSettingsSync> sync;
    };

    std::unique_ptr<CloudFixture> m_cloud;
    std::unique_ptr<StandInBackend> m_backend;

    std::unique_ptr<Device> device(const QString &label)
    {
        auto computer = std::make_unique<Device>();
        computer->store =
            std::make_unique<QSettings>(computer->dir.filePath(QStringLiteral("store.ini")), QSettings::IniFormat);
        CloudSession session;
        session.accessToken = QStringLiteral("access-1");
        session.refreshToken = QStringLiteral("refresh-1");
        session.expiresAt = m_cloud->nowMs() + 24 * 3600 * 1000;
        session.email = QStringLiteral("ada@example.com");
        session.save(*computer->store);
        computer->client = std::make_unique<SupabaseClient>(
            &m_cloud->network, m_cloud->server.url(QString::fromLatin1(CloudFixture::kConfigPath)),
            QStringLiteral("linux"), label, nullptr, &m_cloud->clock, computer->store.get());
        computer->state = std::make_unique<AppState>(*computer->store, &m_cloud->clock);
        computer->sync = std::make_unique<CloudSettingsSync>(*computer->state, *computer->client);
        return computer;
    }

    static bool downloaded(Device &computer)
    {
        computer.sync->start();
        return QTest::qWaitFor([&] { return computer.sync->hasDownloaded(); }, 5000);
    }

    // Uploads what changed here (or applies a newer copy and then uploads) and waits until nothing is on its way.
    static bool uploaded(Device &computer)
    {
        computer.sync->pushTimer()->stop();
        computer.sync->push();
        return QTest::qWaitFor(
            [&] {
                if (computer.sync->pushTimer()->isActive()) {
                    computer.sync->pushTimer()->stop();
                    computer.sync->push();
                }
                return !computer.sync->isUploading() && !computer.sync->pushTimer()->isActive();
            },
            5000);
    }

    int uploads() const { return m_backend->settingsWrites; }
    qint64 at(int secondsFromStart) const { return m_start + qint64(secondsFromStart) * 1000; }
    void setTime(int secondsFromStart)
    {
        m_cloud->clock.setNow(QDateTime::fromMSecsSinceEpoch(at(secondsFromStart), QTimeZone::utc()));
    }

    qint64 m_start = 0;

    // The copy a computer with default settings holds.
    static QJsonObject defaultCopy()
    {
        QTemporaryDir dir;
        QSettings store(dir.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat);
        const AppState state(store, nullptr);
        return CloudSettingsSnapshot::take(state);
    }

private slots:
    void init()
    {
        m_cloud = std::make_unique<CloudFixture>();
        m_cloud->routeAccountBackend();
        m_backend = std::make_unique<StandInBackend>(m_cloud->server);
        m_start = m_cloud->nowMs();
    }
    void cleanup()
    {
        m_backend.reset();
        m_cloud.reset();
    }

    // The cloud holds a newer copy; the first download fails. A change made meanwhile must neither go up at
    // once nor carry this computer's stale values when it does.
    void failedDownloadUploadsNothingStale()
    {
        QJsonObject cloud = defaultCopy();
        cloud.insert(QStringLiteral("intensity"), 80);
        cloud.insert(QStringLiteral("is_focus_mode_enabled"), true);
        m_backend->setSettingsRow(cloud, at(-3600));
        m_backend->settingsFailures = 1;
        auto desk = device(QStringLiteral("desk"));
        setTime(-7200); // this computer's values are older than the cloud's copy
        desk->state->setFilterIntensity(30);
        desk->state->setFocusEnabled(false);
        setTime(0);

        desk->sync->start();
        QTRY_VERIFY(!desk->sync->problem().isEmpty());
        QCOMPARE(desk->sync->problem(), QStringLiteral("Service temporarily unavailable"));
        QVERIFY(!desk->sync->hasDownloaded());
        QVERIFY(desk->sync->retryTimer()->isActive());
        QCOMPARE(desk->sync->retryTimer()->interval(), CloudSettingsSync::kFirstRetryMs);

        setTime(32);
        desk->state->setBreakReminderEnabled(!desk->state->breakReminderEnabled());
        QVERIFY(!desk->sync->pushTimer()->isActive());
        desk->sync->push();
        QTest::qWait(200);
        QCOMPARE(uploads(), 0);

        QVERIFY(QMetaObject::invokeMethod(desk->sync->retryTimer(), "timeout", Qt::DirectConnection));
        QTRY_VERIFY(desk->sync->hasDownloaded());
        QVERIFY(desk->sync->problem().isEmpty());
        QCOMPARE(desk->state->filterIntensity(), 80);
        QVERIFY(desk->state->focusEnabled());
        QVERIFY2(desk->sync->pushTimer()->isActive(), "the change made meanwhile goes up now");
        QVERIFY(uploaded(*desk));
        QCOMPARE(uploads(), 1);
        QCOMPARE(m_backend->settingsPayload.value(QStringLiteral("intensity")).toInt(), 80);
        QCOMPARE(m_backend->settingsPayload.value(QStringLiteral("is_focus_mode_enabled")).toBool(), true);
        QCOMPARE(m_backend->settingsPayload.value(QStringLiteral("is_break_reminder_enabled")).toBool(),
                 desk->state->breakReminderEnabled());
        QCOMPARE(m_backend->settingsUpdatedAtMs, at(32));
    }

    void retriesWaitLongerEachTime()
    {
        m_backend->settingsFailures = 3;
        auto desk = device(QStringLiteral("desk"));
        QList<int> pauses;
        desk->sync->start();
        for (int attempt = 0; attempt < 3; ++attempt) {
            QTRY_VERIFY(desk->sync->retryTimer()->isActive());
            pauses.append(desk->sync->retryTimer()->interval());
            QVERIFY(QMetaObject::invokeMethod(desk->sync->retryTimer(), "timeout", Qt::DirectConnection));
        }
        QTRY_VERIFY(desk->sync->hasDownloaded());
        QCOMPARE(pauses, (QList<int>{5000, 10000, 20000}));
    }

    // Two computers change different keys, each without having seen the other's change.
    void twoComputersDifferentKeys()
    {
        QJsonObject cloud{{QStringLiteral("intensity"), 50},
                          {QStringLiteral("is_focus_mode_enabled"), false},
                          {QStringLiteral("android_only"), QStringLiteral("kept")}};
        m_backend->setSettingsRow(cloud, at(-60));
        auto desk = device(QStringLiteral("desk"));
        auto laptop = device(QStringLiteral("laptop"));
        QVERIFY(downloaded(*desk));
        QVERIFY(downloaded(*laptop));
        QVERIFY(uploaded(*desk)); // the keys the row lacked
        QVERIFY(uploaded(*laptop));

        setTime(10);
        desk->state->setFilterIntensity(70);
        QVERIFY(uploaded(*desk));
        setTime(20);
        laptop->state->setFocusEnabled(true);
        QVERIFY(uploaded(*laptop));

        QCOMPARE(laptop->state->filterIntensity(), 70);
        QCOMPARE(m_backend->settingsPayload.value(QStringLiteral("intensity")).toInt(), 70);
        QCOMPARE(m_backend->settingsPayload.value(QStringLiteral("is_focus_mode_enabled")).toBool(), true);
        QCOMPARE(m_backend->settingsPayload.value(QStringLiteral("android_only")).toString(), QStringLiteral("kept"));
        QVERIFY(downloaded(*desk));
        QVERIFY(desk->state->focusEnabled());
        QCOMPARE(desk->state->filterIntensity(), 70);
    }

    void sameKeyLaterChangeWins_data()
    {
        QTest::addColumn<int>("deskChangeAt");
        QTest::addColumn<int>("laptopChangeAt");
        QTest::addColumn<int>("winner");
        QTest::newRow("the other computer changed it later") << 20 << 10 << 70;
        QTest::newRow("this computer changed it later") << 10 << 20 << 40;
    }

    void sameKeyLaterChangeWins()
    {
        QFETCH(int, deskChangeAt);
        QFETCH(int, laptopChangeAt);
        QFETCH(int, winner);
        m_backend->setSettingsRow(defaultCopy(), at(-60));
        auto desk = device(QStringLiteral("desk"));
        auto laptop = device(QStringLiteral("laptop"));
        QVERIFY(downloaded(*desk));
        QVERIFY(downloaded(*laptop));

        // The desk uploads at once; the laptop's change waits until after the desk's upload.
        setTime(laptopChangeAt);
        laptop->state->setFilterIntensity(40);
        laptop->sync->pushTimer()->stop();
        setTime(deskChangeAt);
        desk->state->setFilterIntensity(70);
        QVERIFY(uploaded(*desk));
        setTime(30);
        QVERIFY(uploaded(*laptop));

        QCOMPARE(laptop->state->filterIntensity(), winner);
        QCOMPARE(m_backend->settingsPayload.value(QStringLiteral("intensity")).toInt(), winner);
        QVERIFY(laptop->sync->localChanges().isEmpty());
    }

    // Another computer stores its copy between this computer's read and write: the write finds the row changed,
    // starts over from it, and both changes end up in the cloud.
    void aCopyStoredInBetweenIsKept()
    {
        m_backend->setSettingsRow(defaultCopy(), at(-60));
        auto laptop = device(QStringLiteral("laptop"));
        QVERIFY(downloaded(*laptop));
        setTime(20);
        laptop->state->setFocusEnabled(true);
        m_backend->beforeSettingsWrite = [this] {
            QJsonObject desk = m_backend->settingsPayload;
            desk.insert(QStringLiteral("intensity"), 70);
            m_backend->setSettingsRow(desk, at(10)); // the desk's upload lands first
        };
        QVERIFY(uploaded(*laptop));
        QCOMPARE(m_backend->settingsPayload.value(QStringLiteral("intensity")).toInt(), 70);
        QCOMPARE(m_backend->settingsPayload.value(QStringLiteral("is_focus_mode_enabled")).toBool(), true);
        QCOMPARE(laptop->state->filterIntensity(), 70);
        QVERIFY(laptop->sync->localChanges().isEmpty());
    }

    // A computer whose clock is behind still stores a copy that the others see as newer.
    void aClockBehindStillMovesForward()
    {
        m_backend->setSettingsRow(defaultCopy(), at(-60));
        auto desk = device(QStringLiteral("desk"));
        auto laptop = device(QStringLiteral("laptop"));
        QVERIFY(downloaded(*desk));
        setTime(100);
        desk->state->setFilterIntensity(70);
        QVERIFY(uploaded(*desk));
        QVERIFY(downloaded(*laptop));
        QCOMPARE(laptop->state->filterIntensity(), 70);
        setTime(40); // the laptop's clock is a minute behind
        laptop->state->setFocusEnabled(true);
        QVERIFY(uploaded(*laptop));
        QVERIFY(m_backend->settingsUpdatedAtMs > at(100));
        QVERIFY(downloaded(*desk));
        QVERIFY(desk->state->focusEnabled());
    }

    // Values another platform writes in its own form (57.5, 1, "true") are the same values once applied: a later
    // copy that still carries them does not undo a change made here meanwhile.
    void otherFormsOfTheSameValue()
    {
        QJsonObject android = defaultCopy();
        android.insert(QStringLiteral("intensity"), 57.5);
        android.insert(QStringLiteral("is_protection_enabled"), 1);
        android.insert(QStringLiteral("is_focus_mode_enabled"), QStringLiteral("true"));
        m_backend->setSettingsRow(android, at(-60));
        auto desk = device(QStringLiteral("desk"));
        QVERIFY(downloaded(*desk));
        QCOMPARE(desk->state->filterIntensity(), 58);
        QVERIFY(desk->sync->localChanges().isEmpty());
        m_backend->settingsFailures = 1; // the desk is offline for its next upload
        setTime(10);
        desk->state->setFilterIntensity(70);
        QVERIFY(uploaded(*desk));
        QCOMPARE(desk->sync->problem(), QStringLiteral("Service temporarily unavailable"));
        // Meanwhile the phone turns the break reminder on, sending its other values as they were.
        android.insert(QStringLiteral("is_break_reminder_enabled"), true);
        m_backend->setSettingsRow(android, at(20));
        QVERIFY(downloaded(*desk));
        QVERIFY(desk->state->breakReminderEnabled());
        QCOMPARE(desk->state->filterIntensity(), 70);
        QVERIFY(uploaded(*desk));
        QCOMPARE(m_backend->settingsPayload.value(QStringLiteral("intensity")).toInt(), 70);
        // Only what changed here went up: the phone's own forms of the other values stay.
        QCOMPARE(m_backend->settingsPayload.value(QStringLiteral("is_focus_mode_enabled")),
                 QJsonValue(QStringLiteral("true")));
    }

    void appliedCopyGoesNowhere()
    {
        m_backend->setSettingsRow(defaultCopy(), at(-60));
        auto desk = device(QStringLiteral("desk"));
        QVERIFY(downloaded(*desk));
        QTest::qWait(100);
        QCOMPARE(uploads(), 0);
        m_backend->settingsPayload.insert(QStringLiteral("intensity"), 57.5);
        m_backend->settingsUpdatedAtMs = at(5);
        QVERIFY(downloaded(*desk));
        QCOMPARE(desk->state->filterIntensity(), 58);
        QVERIFY2(!desk->sync->pushTimer()->isActive(), "a copy from the cloud is not sent back");
        QVERIFY(desk->sync->localChanges().isEmpty());
        QCOMPARE(desk->sync->seenAtMs(), at(5));
        QCOMPARE(CloudSession::cloudSettingsAppliedAtMs(*desk->store), at(5));
    }

    void changeDetection_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("schedules");
        QTest::addColumn<int>("expectedUploads");
        QTest::newRow("a synced setting") << "intensity" << true << 1;
        QTest::newRow("changed and changed back") << "there and back" << true << 0;
        QTest::newRow("a setting outside the copy") << "dimming" << false << 0;
    }

    void changeDetection()
    {
        QFETCH(QString, change);
        QFETCH(bool, schedules);
        QFETCH(int, expectedUploads);
        m_backend->setSettingsRow(defaultCopy(), at(-60));
        auto desk = device(QStringLiteral("desk"));
        QVERIFY(downloaded(*desk));
        const int before = desk->state->filterIntensity();
        if (change == QLatin1String("intensity")) {
            desk->state->setFilterIntensity(before + 1);
        } else if (change == QLatin1String("there and back")) {
            desk->state->setFilterIntensity(before + 1);
            desk->state->setFilterIntensity(before);
        } else {
            desk->state->setDimmingStrength(desk->state->dimmingStrength() == 10 ? 20 : 10);
        }
        QCOMPARE(desk->sync->pushTimer()->isActive(), schedules);
        QVERIFY(uploaded(*desk));
        QTest::qWait(100);
        QCOMPARE(uploads(), expectedUploads);
    }

    void signedOutSendsNothing()
    {
        auto desk = device(QStringLiteral("desk"));
        QVERIFY(downloaded(*desk));
        desk->client->signOut();
        desk->sync->stop();
        m_cloud->server.clearRequests();
        desk->state->setFilterIntensity(desk->state->filterIntensity() == 10 ? 20 : 10);
        desk->sync->push();
        desk->sync->start();
        QTest::qWait(200);
        QCOMPARE(m_cloud->server.requestsTo("GET", "/rest/v1/user_settings").size(), 0);
        QCOMPARE(uploads(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCloudSettingsSync)
#include "tst_cloudsettingssync.moc"
