/*
 * Launches the built program as a separate process under a throwaway home and runtime directory
 * for each simulated user, then judges it only from outside: exit codes, whether a non-file entry
 * appears at the user's endpoint path, and whether xdotool finds a large visible window owned by
 * the process. Each test builds a User and calls prepare before any start. start takes its
 * environment from environmentFor; runToEnd wraps start for one-shot invocations; waitForEndpoint
 * gates every second start so it meets an instance that is already listening; stop ends the
 * long-lived ones.
 */
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Starts the real program the way a user does and checks how instances find each other.
class TestStartup : public QObject {
    Q_OBJECT

private:
    // Every path is derived from the temporary home, so two User values never share settings,
    // runtime directory or endpoint, and all of it is deleted when the User goes out of scope.
    struct User {
        QTemporaryDir home;
        // Only a path: the directory exists once prepare has created it.
        QString runtimeDir() const { return home.filePath(QStringLiteral("run")); }
        // The tests treat an entry here that is not a regular file as a listening instance, and a
        // regular file as leftover junk.
        QString endpoint() const { return QDir(runtimeDir()).filePath(QStringLiteral("Brookvane.Glarewell.Windows")); }
    };

    // GLAREWELL_BINARY_DIR must be defined as a string literal at build time; initTestCase fails
    // every test if the binary is not there.
    static QString program() { return QStringLiteral(GLAREWELL_BINARY_DIR "/glarewell"); }

    static void prepare(User &user)
    {
        // A failing QVERIFY in this helper only returns from prepare, so the calling test records
        // the failure but goes on running.
        QVERIFY(user.home.isValid());
        QVERIFY(QDir().mkpath(user.runtimeDir()));
        // Owner-only access (rwx for the owner, nothing for others); usersDoNotShareAnInstance
        // checks that others still lack read and write once an instance runs.
        QFile::setPermissions(user.runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    static QProcessEnvironment environmentFor(const User &user)
    {
        // Starting from the system environment keeps the X display settings; everything the
        // program writes is then redirected into the user's temporary home.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), user.home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), user.home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), user.home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), user.runtimeDir());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return env;
    }

    static std::unique_ptr<QProcess> start(const User &user, const QStringList &arguments)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environmentFor(user));
        // The child's stderr goes straight to the test log, while its stdout stays captured and
        // unread.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Returns without waiting; callers must use waitForStarted or waitForFinished themselves.
        process->start(program(), arguments);
        return process;
    }

    // Runs a short-lived start and returns its exit code (-1 when it did not end in time).
    static int runToEnd(const User &user, const QStringList &arguments)
    {
        auto process = start(user, arguments);
        // One-shot starts get 15 s; one that hangs is killed so it cannot outlive its temporary
        // home.
        if (!process->waitForFinished(15000)) {
            process->kill();
            process->waitForFinished();
            return -1;
        }
        // A crash also gives -1, so -1 does not tell a hang from a crash; only a normal exit
        // passes on the program's own code, such as 2 from the helper switches.
        return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    }

    static bool hasVisibleWindow(qint64 pid)
    {
        QProcess xdotool;
        // Matches the exact window name among visible windows of that process only.
        xdotool.start(QStringLiteral("xdotool"),
                      {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                       QString::number(pid), QStringLiteral("--name"), QStringLiteral("^Glarewell$")});
        // If xdotool is missing or too slow, its output is empty and the result is false, the same
        // as a hidden window.
        xdotool.waitForFinished(5000);
        // The tray icon is a small window with the same name; the main window is the large one.
        const QList<QByteArray> ids = xdotool.readAllStandardOutput().split('\n');
        for (const QByteArray &id : ids) {
            if (id.trimmed().isEmpty()) {
                continue;
            }
            QProcess geometry;
            geometry.start(QStringLiteral("xdotool"),
                           {QStringLiteral("getwindowgeometry"), QString::fromLatin1(id.trimmed())});
            geometry.waitForFinished(5000);
            const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)"))
                                                      .match(QString::fromLatin1(geometry.readAllStandardOutput()));
            // Only the width is compared: 800 pixels or more counts as the main window, anything
            // narrower as the tray icon.
            if (match.hasMatch() && match.captured(1).toInt() >= 800) {
                return true;
            }
        }
        return false;
    }

    // Waits until the primary instance listens on its endpoint.
    static bool waitForEndpoint(const User &user)
    {
        // 200 polls of 50 ms give the instance about 10 s.
        for (int i = 0; i < 200; ++i) {
            const QFileInfo info(user.endpoint());
            // A plain file at the endpoint path, like the one staleEndpointIsRecovered leaves
            // there, is not accepted as a listening instance.
            if (info.exists() && !info.isFile()) {
                return true;
            }
            QTest::qWait(50);
        }
        return false;
    }

    static void stop(QProcess &process)
    {
        // Asks politely first so the instance can shut down; it is killed only after 5 s.
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished();
        }
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("needs the X session");
        }
        // A failed check in initTestCase skips all the tests, instead of each one timing out on
        // its own.
        QVERIFY(QFileInfo::exists(program()));
    }

    void helperSwitchesExitWithoutWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("set") << QStringList{QStringLiteral("--set-transparent-taskbar")};
        QTest::newRow("clear") << QStringList{QStringLiteral("--clear-transparent-taskbar")};
        QTest::newRow("both") << QStringList{QStringLiteral("--clear-transparent-taskbar"),
                                             QStringLiteral("--set-transparent-taskbar")};
        // With --background as well, the helper switch still makes the process exit rather than
        // stay resident.
        QTest::newRow("with background") << QStringList{QStringLiteral("--background"),
                                                        QStringLiteral("--set-transparent-taskbar")};
    }
    void helperSwitchesExitWithoutWindow()
    {
        QFETCH(QStringList, arguments);
        User user;
        prepare(user);
        // There is no machine-wide taskbar value here: the helper reports failure and changes nothing.
        QCOMPARE(runToEnd(user, arguments), 2);
        // No endpoint and no settings file show that the helper finished before any
        // single-instance or settings work began.
        QVERIFY(!QFileInfo::exists(user.endpoint()));
        QVERIFY(!QFileInfo::exists(user.home.filePath(QStringLiteral("config/Brookvane/GlarewellWindows.conf"))));
    }

    void secondStartActivatesHiddenInstance()
    {
        User user;
        prepare(user);
        auto first = start(user, {QStringLiteral("--background")});
        QVERIFY(first->waitForStarted());
        // The second start must come only after the endpoint exists, or it could become a primary
        // instance of its own.
        QVERIFY(waitForEndpoint(user));
        QVERIFY(!hasVisibleWindow(first->processId()));

        // A start with --background forwards "background": the running instance stays hidden.
        QCOMPARE(runToEnd(user, {QStringLiteral("--background")}), 0);
        // Gives the forwarded message time to act before the window is checked again.
        QTest::qWait(500);
        QVERIFY(!hasVisibleWindow(first->processId()));
        QCOMPARE(first->state(), QProcess::Running);

        // A plain start forwards "activate": the hidden window comes back.
        QCOMPARE(runToEnd(user, {}), 0);
        // The window comes back asynchronously, so the check is retried for up to 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(hasVisibleWindow(first->processId()), 10000);
        QCOMPARE(first->state(), QProcess::Running);
        stop(*first);
    }

    // A reminder due at start opens only once the program answers on its endpoint, so a second start in that
    // moment finds the running instance instead of becoming a second one (two overlays, double dimming).
    void reminderDueAtStartDoesNotHideTheInstance()
    {
        User user;
        prepare(user);
        // The exercise reminder's minute is now; leave enough of it for the start.
        if (QTime::currentTime().second() > 45) {
            QTest::qWait((61 - QTime::currentTime().second()) * 1000);
        }
        const QTime now = QTime::currentTime();
        {
            QSettings store(user.home.filePath(QStringLiteral("config/Brookvane/GlarewellWindows.conf")),
                            QSettings::IniFormat);
            store.setValue(QStringLiteral("exerciseReminderEnabled"), true);
            store.setValue(QStringLiteral("exerciseReminderTime"), QTime(now.hour(), now.minute()));
        }
        auto first = start(user, {QStringLiteral("--background")});
        QVERIFY(first->waitForStarted());
        QVERIFY(waitForEndpoint(user));
        // Exit code 0 with the first instance still running shows that the second start found it
        // and forwarded its request, instead of taking over.
        QCOMPARE(runToEnd(user, {QStringLiteral("--background")}), 0);
        QCOMPARE(first->state(), QProcess::Running);
        stop(*first);
    }

    void staleEndpointIsRecovered()
    {
        User user;
        prepare(user);
        // Left behind by an instance that crashed: nothing listens there.
        QFile stale(user.endpoint());
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();

        auto primary = start(user, {QStringLiteral("--background")});
        QVERIFY(primary->waitForStarted());
        QVERIFY(waitForEndpoint(user));
        QCOMPARE(primary->state(), QProcess::Running);
        QCOMPARE(runToEnd(user, {}), 0);
        QTRY_VERIFY_WITH_TIMEOUT(hasVisibleWindow(primary->processId()), 10000);
        stop(*primary);
    }

    void usersDoNotShareAnInstance()
    {
        User alice;
        User bob;
        prepare(alice);
        prepare(bob);
        auto first = start(alice, {QStringLiteral("--background")});
        QVERIFY(first->waitForStarted());
        QVERIFY(waitForEndpoint(alice));
        // Checked while an instance is running, so the program itself has not opened up the
        // directory.
        QVERIFY((QFile::permissions(alice.runtimeDir()) & (QFile::ReadOther | QFile::WriteOther)) == 0);

        auto second = start(bob, {QStringLiteral("--background")});
        QVERIFY(second->waitForStarted());
        QVERIFY(waitForEndpoint(bob));
        // A start that had forwarded to another user's instance would have exited by now, so both
        // still running means each became its own primary.
        QTest::qWait(300);
        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(second->state(), QProcess::Running);
        // Each instance is stopped before its User, and with it the temporary home, is destroyed
        // at the end of the scope.
        stop(*second);
        stop(*first);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
