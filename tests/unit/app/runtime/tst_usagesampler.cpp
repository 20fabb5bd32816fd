#include "TempStore.h"
#include "app/runtime/UsageSampler.h"
#include "platform/fake/FakePlatform.h"
#include "platform/linux/x11/X11IdleTime.h"
#include "state/AppState.h"
#include "state/Clock.h"

#include <QtTest>

namespace {

constexpr qint64 kFailed = -1; // stands for a failed idle-time query in the tables

// The idle times an idle spell reports, one per 30 s sample, from the first inactive sample (60 s) up to
// lastMs.
QList<qint64> spell(qint64 lastMs)
{
    QList<qint64> samples;
    for (qint64 idle = 60000; idle < lastMs; idle += 30000) {
        samples.append(idle);
    }
    samples.append(lastMs);
    return samples;
}

QList<qint64> active(int count)
{
    return QList<qint64>(count, 0);
}

struct Rig {
    TempStore store;
    ManualClock clock{QDateTime(QDate(2026, 3, 14), QTime(10, 0))};
    AppState state{nullptr, &clock};
    FakeIdleTime idle;
    FakeActivityHints activity;
    UsageSampler sampler{state, idle, activity};

    void run(const QList<qint64> &samples)
    {
        for (qint64 ms : samples) {
            idle.idle = ms == kFailed ? std::nullopt : std::optional<qint64>(ms);
            sampler.sample();
            clock.advanceSeconds(30);
        }
    }
};

} // namespace

class TestUsageSampler : public QObject {
    Q_OBJECT

private slots:
    // One sample after a running session of 30 s: input less than 60 s ago is active time; from 60 s on nothing is
    // added, and from 5 min on the session ends as a break. An unknown idle time adds nothing and ends nothing.
    void oneSample_data()
    {
        QTest::addColumn<qint64>("idleMs");
        QTest::addColumn<int>("screenSeconds");
        QTest::addColumn<int>("sessions");
        QTest::newRow("query failed") << kFailed << 30 << 0;
        QTest::newRow("just now") << qint64(0) << 60 << 0;
        QTest::newRow("59 s") << qint64(59000) << 60 << 0;
        QTest::newRow("59.999 s") << qint64(59999) << 60 << 0;
        QTest::newRow("60 s") << qint64(60000) << 30 << 0;
        QTest::newRow("4:59") << qint64(299000) << 30 << 0;
        QTest::newRow("4:59.999") << qint64(299999) << 30 << 0;
        QTest::newRow("5:00") << qint64(300000) << 30 << 1;
        QTest::newRow("a day") << qint64(86400000) << 30 << 1;
    }

    void oneSample()
    {
        QFETCH(qint64, idleMs);
        QFETCH(int, screenSeconds);
        QFETCH(int, sessions);
        Rig rig;
        rig.run({0, idleMs});
        QCOMPARE(rig.state.todayScreenSeconds(), screenSeconds);
        QCOMPARE(rig.state.todaySessionCount(), sessions);
        QCOMPARE(rig.state.currentSessionSeconds(), sessions ? 0 : screenSeconds);
        QCOMPARE(rig.sampler.idleBreakRecorded(), sessions == 1);
    }

    // Whole sequences of samples: an idle spell counts as one break however long it lasts, a spell under
    // 5 minutes does not interrupt the session, and the break flag is cleared by the next active sample.
    void sequence_data()
    {
        QTest::addColumn<QList<qint64>>("samples");
        QTest::addColumn<int>("screenSeconds");
        QTest::addColumn<int>("currentSession");
        QTest::addColumn<int>("sessions");
        QTest::addColumn<int>("over20");
        QTest::addColumn<bool>("flagBeforeLast");

        QTest::newRow("4:59 spell, then active")
            << active(10) + spell(299000) + active(1) << 330 << 330 << 0 << 0 << false;
        QTest::newRow("5:00 spell lasting 20 more minutes")
            << active(10) + spell(300000 + 20 * 60000) + active(1) << 330 << 30 << 1 << 0 << true;
        QTest::newRow("two spells, two breaks")
            << active(4) + spell(400000) + active(3) + spell(300000) + active(1) << 240 << 30 << 2 << 0 << true;
        QTest::newRow("failed queries count nothing")
            << QList<qint64>{kFailed, kFailed, 120000, kFailed} << 0 << 0 << 0 << 0 << false;
        QTest::newRow("failed queries between active samples")
            << active(2) + QList<qint64>{kFailed, kFailed} + active(1) << 90 << 90 << 0 << 0 << false;
        QTest::newRow("a failed query keeps the break flag")
            << active(2) + spell(300000) + QList<qint64>{kFailed} + active(1) << 90 << 30 << 1 << 0 << true;
        QTest::newRow("40 samples, then a break")
            << active(40) + spell(300000) + active(1) << 1230 << 30 << 1 << 1 << true;
        QTest::newRow("39 samples, then a break")
            << active(39) + spell(300000) + active(1) << 1200 << 30 << 1 << 0 << true;
    }

    void sequence()
    {
        QFETCH(QList<qint64>, samples);
        QFETCH(int, screenSeconds);
        QFETCH(int, currentSession);
        QFETCH(int, sessions);
        QFETCH(int, over20);
        QFETCH(bool, flagBeforeLast);
        Rig rig;
        rig.run(samples.mid(0, samples.size() - 1));
        QCOMPARE(rig.sampler.idleBreakRecorded(), flagBeforeLast);
        rig.run(samples.mid(samples.size() - 1));
        QVERIFY(!rig.sampler.idleBreakRecorded());
        QCOMPARE(rig.state.todayScreenSeconds(), screenSeconds);
        QCOMPARE(rig.state.currentSessionSeconds(), currentSession);
        QCOMPARE(rig.state.todaySessionCount(), sessions);
        QCOMPARE(rig.state.sessionsOver20(), over20);
        QCOMPARE(rig.state.breaksAfter20(), over20);
    }

    // Without an X11 display (here the offscreen platform) the X11 backend cannot tell the idle time, so no
    // sample counts.
    void x11BackendWithoutX11CountsNothing()
    {
        QVERIFY(QGuiApplication::platformName() != QLatin1String("xcb"));
        X11IdleTime idle;
        QVERIFY(!idle.idleMilliseconds().has_value());
        TempStore store;
        ManualClock clock(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
        AppState state(nullptr, &clock);
        FakeActivityHints activity;
        UsageSampler sampler(state, idle, activity);
        sampler.sample();
        sampler.sample();
        QCOMPARE(state.todayScreenSeconds(), 0);
    }

    // A two-hour film without touching anything: every sample counts while the player plays (or another program
    // keeps the screen awake), unless the screen is locked; the spell still counts once as a break.
    void watchingCounts_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("inhibited");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("screenSeconds");
        QTest::newRow("a player plays") << true << false << false << 7200;
        QTest::newRow("a call keeps the screen awake") << false << true << false << 7200;
        QTest::newRow("playing behind a locked screen") << true << false << true << 0;
        QTest::newRow("nothing") << false << false << false << 0;
    }

    void watchingCounts()
    {
        QFETCH(bool, playing);
        QFETCH(bool, inhibited);
        QFETCH(bool, locked);
        QFETCH(int, screenSeconds);
        Rig rig;
        rig.activity.current = {playing, inhibited, locked};
        rig.run(spell(7200 * 1000 + 30000));
        QCOMPARE(rig.state.todayScreenSeconds(), screenSeconds);
        QVERIFY2(rig.sampler.idleBreakRecorded(), "breaks follow input only");
        QVERIFY(rig.activity.refreshes > 0);
    }

    // The desktop is asked only once input has paused: while typing nothing goes over the bus.
    void asksOnlyWhenInputPauses()
    {
        Rig rig;
        rig.run(active(10));
        QCOMPARE(rig.activity.refreshes, 0);
        rig.run({45000});
        QCOMPARE(rig.activity.refreshes, 1);
    }
};

QTEST_MAIN(TestUsageSampler)
#include "tst_usagesampler.moc"
