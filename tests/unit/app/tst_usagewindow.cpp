#include "TempStore.h"
#include "app/MainWindow.h"
#include "app/runtime/AppRuntime.h"
#include "platform/fake/FakePlatform.h"
#include "state/AppState.h"
#include "state/Clock.h"

#include <QTimer>
#include <QtTest>

// The main window's usage timer drives the sampler with the platform's idle time, every 30 seconds, whatever
// the protection switch says.
class TestUsageWindow : public QObject {
    Q_OBJECT

private slots:
    void usageTimerSamplesThePlatformIdleTime()
    {
        TempStore store;
        FakePlatform platform;
        ManualClock clock(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
        MainWindow window(platform.services(), &clock);
        AppState &state = window.state();
        QTimer *timer = window.runtime().usageTimer();
        QCOMPARE(timer->interval(), 30000);
        QVERIFY(timer->isActive());
        QVERIFY(!state.protectionEnabled());

        // The timer's own signal reaches the sampler.
        platform.idle->idle = 1000;
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
        QCOMPARE(state.todayScreenSeconds(), 30);

        platform.idle->idle = 300000;
        window.runtime().trackUsage();
        window.runtime().trackUsage();
        QCOMPARE(state.todaySessionCount(), 1);
        QVERIFY(window.runtime().usageSampler().idleBreakRecorded());
        QCOMPARE(state.todayScreenSeconds(), 30);

        // An idle time nobody can tell adds nothing and ends nothing; the next input starts a new session.
        platform.idle->idle = std::nullopt;
        window.runtime().trackUsage();
        QVERIFY(window.runtime().usageSampler().idleBreakRecorded());
        QCOMPARE(state.todayScreenSeconds(), 30);
        platform.idle->idle = 1000;
        window.runtime().trackUsage();
        QVERIFY(!window.runtime().usageSampler().idleBreakRecorded());
        QCOMPARE(state.todayScreenSeconds(), 60);
        QCOMPARE(state.currentSessionSeconds(), 30);
    }
};

QTEST_MAIN(TestUsageWindow)
#include "tst_usagewindow.moc"
