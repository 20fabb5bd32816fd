/*
 * Tests LinuxActivityHints against fakes of the desktop's D-Bus services on a private dbus-daemon:
 * MPRIS players, the freedesktop screen saver with a power manager behind it, GNOME's screen saver
 * and logind's inhibitor list. Each fake gets its own named connection and bus name, and all fakes
 * run on one service thread, so they can answer while the test thread is blocked in a call. The
 * client is built after the fakes are offered. Because its answers arrive asynchronously, the
 * tests poll refresh() and state() until a state appears or a fixed wait has passed. cleanup drops
 * every connection and fake, so each test starts from an empty bus.
 */
#include "PrivateBus.h"
#include "platform/linux/dbus/LinuxActivityHints.h"

#include <QDBusConnection>
#include <QDBusMetaType>
#include <QTest>
#include <QThread>
#include <functional>
#include <unistd.h>

// A media player as MPRIS describes it: its playback status is a property of the Player interface.
class FakePlayer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)

public:
    explicit FakePlayer(const QString &status) : m_status(status) {}
    QString playbackStatus() const { return m_status; }

private:
    QString m_status;
};

// A screen saver service: takes the inhibitions other programs ask for, and tells whether it is active (locked).
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    FakeScreenSaver(bool active, uint *inhibitions) : m_active(active), m_inhibitions(inhibitions) {}

public slots:
    // The count of inhibitions doubles as the returned cookie; because it is shared with
    // FakePowerManagement, any Inhibit call makes HasInhibit answer true.
    uint Inhibit(const QString &, const QString &) { return ++*m_inhibitions; }
    bool GetActive() { return m_active; }

private:
    bool m_active;
    uint *m_inhibitions;
};

// The power manager behind it (as KDE's and Xfce's are): answers whether any inhibition is held.
class FakePowerManagement : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.PowerManagement.Inhibit")

public:
    explicit FakePowerManagement(const uint *inhibitions) : m_inhibitions(inhibitions) {}

public slots:
    bool HasInhibit() { return *m_inhibitions > 0; }

private:
    const uint *m_inhibitions;
};

// GNOME's screen shield.
class FakeGnomeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.ScreenSaver")

public slots:
    // Always reports the shield as up, so offering this object is enough to show a locked screen.
    bool GetActive() { return true; }
};

// logind's list of inhibitor locks.
class FakeLogind : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    explicit FakeLogind(const QList<LogindInhibitor> &locks) : m_locks(locks) {}

public slots:
    QList<LogindInhibitor> ListInhibitors() { return m_locks; }

private:
    QList<LogindInhibitor> m_locks;
};

// The desktop's hints read from a private bus (a dbus-daemon this test starts): a player that plays, an
// inhibition held by another connection or by logind for another process, a locked screen; the program's own
// inhibition does not count.
class TestLinuxActivityHints : public QObject {
    Q_OBJECT

private:
    PrivateBus m_bus;
    QString m_address;
    QThread m_serviceThread;
    QList<QObject *> m_services;
    QStringList m_connections;
    // Shared by the screen saver and power manager fakes of one test; cleanup sets it back to 0.
    uint m_inhibitions = 0;

    // The screen saver and the power manager behind it, as a desktop offers them.
    void offerScreenSaver(bool active)
    {
        offer(new FakeScreenSaver(active, &m_inhibitions), QStringLiteral("org.freedesktop.ScreenSaver"),
              QStringLiteral("/org/freedesktop/ScreenSaver"));
        offer(new FakePowerManagement(&m_inhibitions), QStringLiteral("org.freedesktop.PowerManagement"),
              QStringLiteral("/org/freedesktop/PowerManagement/Inhibit"));
    }

    QDBusConnection connect(const QString &name)
    {
        m_connections.append(name);
        // Each name opens a distinct connection, so every fake and the client appear on the bus as
        // separate senders; the name is kept so cleanup can drop it.
        return QDBusConnection::connectToBus(m_address, name);
    }

    // Offers `service` under `busName` at `path`, answered on the service thread.
    void offer(QObject *service, const QString &busName, const QString &path)
    {
        QDBusConnection bus = connect(busName);
        QVERIFY(bus.isConnected());
        // Moved before registration so its calls are answered on the service thread, not on the
        // test thread, which may be waiting in a blocking call such as the Inhibit in
        // inhibitions().
        service->moveToThread(&m_serviceThread);
        m_services.append(service);
        // Slots carry the methods and properties carry PlaybackStatus, which clients read through
        // the standard properties interface.
        QVERIFY(
            bus.registerObject(path, service, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        // The bus name is claimed only after the object is registered, so a client that sees the
        // name can call it at once.
        QVERIFY(bus.registerService(busName));
    }

    // Asks again until the expected state arrives (answers take two round trips for players) or time runs out.
    static bool reaches(LinuxActivityHints &hints, const std::function<bool(const ActivityHints::State &)> &expected)
    {
        // Each try refreshes, lets 20 ms of answers arrive, then tests the state; qWaitFor gives
        // up after 5000 ms and returns false.
        return QTest::qWaitFor(
            [&] {
                hints.refresh();
                QTest::qWait(20);
                return expected(hints.state());
            },
            5000);
    }
    // Long enough for every answer on a local bus, for the states that must not change.
    static ActivityHints::State settled(LinuxActivityHints &hints)
    {
        // A negative result cannot be waited for, so two full refresh rounds of 300 ms each give
        // the two-step player queries time to finish before the state is taken.
        hints.refresh();
        QTest::qWait(300);
        hints.refresh();
        QTest::qWait(300);
        return hints.state();
    }

private slots:
    void initTestCase()
    {
        // Registered before any logind fake is exported, so its inhibitor list can be marshalled
        // in replies.
        qDBusRegisterMetaType<LogindInhibitor>();
        qDBusRegisterMetaType<QList<LogindInhibitor>>();
        QVERIFY2(m_bus.start(), "dbus-daemon is needed for this test (scripts/install-deps.sh)");
        m_address = m_bus.address();
        m_serviceThread.start();
    }

    void cleanupTestCase()
    {
        // The thread stops only after cleanup has deleted every service living on it.
        m_serviceThread.quit();
        m_serviceThread.wait();
        m_bus.stop();
    }

    void cleanup()
    {
        // Connections are dropped first, so no call can reach a fake after it is deleted.
        for (const QString &name : std::as_const(m_connections)) {
            QDBusConnection::disconnectFromBus(name);
        }
        m_connections.clear();
        for (QObject *service : std::as_const(m_services)) {
            // Each fake is deleted on the service thread it was moved to, and the blocking
            // connection waits for that before the next test begins.
            QMetaObject::invokeMethod(
                service, [service] { delete service; }, Qt::BlockingQueuedConnection);
        }
        m_services.clear();
        m_inhibitions = 0;
    }

    void players_data()
    {
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<bool>("playing");
        QTest::newRow("playing") << QStringList{QStringLiteral("Playing")} << true;
        QTest::newRow("paused") << QStringList{QStringLiteral("Paused")} << false;
        QTest::newRow("one of two plays") << QStringList{QStringLiteral("Stopped"), QStringLiteral("Playing")} << true;
        QTest::newRow("no player") << QStringList{} << false;
    }

    void players()
    {
        QFETCH(QStringList, statuses);
        QFETCH(bool, playing);
        for (qsizetype i = 0; i < statuses.size(); ++i) {
            // Each player gets its own bus name suffix, for example
            // org.mpris.MediaPlayer2.player0, at the same object path.
            offer(new FakePlayer(statuses.at(i)), QStringLiteral("org.mpris.MediaPlayer2.player%1").arg(i),
                  QStringLiteral("/org/mpris/MediaPlayer2"));
        }
        LinuxActivityHints hints(connect(QStringLiteral("client")), connect(QStringLiteral("client-system")));
        if (playing) {
            QVERIFY(reaches(hints, [](const ActivityHints::State &state) { return state.playing; }));
        } else {
            // A player that is not playing must still not count once every query has had time to
            // answer.
            QVERIFY(!settled(hints).playing);
        }
        // With the screen unlocked, watching follows whether a player plays.
        QCOMPARE(hints.watching(), playing);
    }

    void playerThatStopsCountsNoMore()
    {
        offer(new FakePlayer(QStringLiteral("Playing")), QStringLiteral("org.mpris.MediaPlayer2.film"),
              QStringLiteral("/org/mpris/MediaPlayer2"));
        LinuxActivityHints hints(connect(QStringLiteral("client")), connect(QStringLiteral("client-system")));
        QVERIFY(reaches(hints, [](const ActivityHints::State &state) { return state.playing; }));
        // The player's connection is the first one opened in this test, since the client connects
        // after offer; dropping it removes the player's bus name.
        QDBusConnection::disconnectFromBus(m_connections.first()); // the player quits
        QVERIFY(reaches(hints, [](const ActivityHints::State &state) { return !state.playing; }));
    }

    void inhibitions_data()
    {
        QTest::addColumn<bool>("othersInhibit");
        QTest::addColumn<bool>("ownInhibition");
        QTest::addColumn<QString>("logindLock"); // "other", "own", "another user" or empty
        QTest::addColumn<bool>("inhibited");
        QTest::newRow("another program inhibits") << true << false << QString() << true;
        QTest::newRow("only this program inhibits") << true << true << QString() << false;
        QTest::newRow("logind idle lock of another process") << false << false << "other" << true;
        QTest::newRow("logind idle lock of this process") << false << false << "own" << false;
        QTest::newRow("logind idle lock of another user") << false << false << "another user" << false;
        QTest::newRow("nobody") << false << false << QString() << false;
    }

    void inhibitions()
    {
        QFETCH(bool, othersInhibit);
        QFETCH(bool, ownInhibition);
        QFETCH(QString, logindLock);
        QFETCH(bool, inhibited);
        offerScreenSaver(false);
        // A sleep lock of uid 0 and pid 1 is listed in every row; the nobody row shows that it
        // alone does not make the state inhibited.
        QList<LogindInhibitor> locks{{QStringLiteral("sleep"), QStringLiteral("updater"), QStringLiteral("busy"),
                                      QStringLiteral("block"), 0, 1}};
        if (!logindLock.isEmpty()) {
            // The own row uses this process's pid and the others use the next pid; another user
            // shifts the uid by one. So only the other row has an idle lock of this user from
            // another process.
            const uint pid = logindLock == QLatin1String("own") ? uint(::getpid()) : uint(::getpid()) + 1;
            const uint uid = logindLock == QLatin1String("another user") ? uint(::getuid()) + 1 : uint(::getuid());
            locks.append({QStringLiteral("idle:sleep"), QStringLiteral("video call"), QStringLiteral("meeting"),
                          QStringLiteral("block"), uid, pid});
        }
        offer(new FakeLogind(locks), QStringLiteral("org.freedesktop.login1"),
              QStringLiteral("/org/freedesktop/login1"));
        if (othersInhibit) {
            QDBusConnection other = connect(QStringLiteral("other-program"));
            QDBusMessage inhibit = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("Inhibit"));
            inhibit.setArguments({QStringLiteral("video"), QStringLiteral("playing")});
            QCOMPARE(other.call(inhibit).type(), QDBusMessage::ReplyMessage);
        }
        // Both "buses" are the private one: logind answers there too.
        LinuxActivityHints hints(connect(QStringLiteral("client")), connect(QStringLiteral("client-system")),
                                 [ownInhibition] { return ownInhibition; });
        // The callback given to the constructor tells whether this program holds an inhibition
        // itself. In the only-this-program row it says yes, so the single inhibition the power
        // manager reports is taken as the program's own and ignored.
        if (inhibited) {
            QVERIFY(reaches(hints, [](const ActivityHints::State &state) { return state.inhibited; }));
        } else {
            QVERIFY(!settled(hints).inhibited);
        }
    }

    void lockedScreenWatchesNothing_data()
    {
        QTest::addColumn<bool>("gnome");
        QTest::newRow("screen saver active") << false;
        QTest::newRow("GNOME's screen shield up") << true;
    }

    void lockedScreenWatchesNothing()
    {
        QFETCH(bool, gnome);
        // In the GNOME row the freedesktop screen saver reports inactive, so the locked state can
        // come only from org.gnome.ScreenSaver.
        offerScreenSaver(!gnome);
        if (gnome) {
            offer(new FakeGnomeScreenSaver, QStringLiteral("org.gnome.ScreenSaver"),
                  QStringLiteral("/org/gnome/ScreenSaver"));
        }
        offer(new FakePlayer(QStringLiteral("Playing")), QStringLiteral("org.mpris.MediaPlayer2.music"),
              QStringLiteral("/org/mpris/MediaPlayer2"));
        LinuxActivityHints hints(connect(QStringLiteral("client")), connect(QStringLiteral("client-system")));
        QVERIFY(reaches(hints, [](const ActivityHints::State &state) { return state.locked && state.playing; }));
        // The player is playing and is seen as such, yet with the screen locked nothing counts as
        // watching.
        QVERIFY(!hints.watching());
    }
};

QTEST_MAIN(TestLinuxActivityHints)
#include "tst_linuxactivityhints.moc"
