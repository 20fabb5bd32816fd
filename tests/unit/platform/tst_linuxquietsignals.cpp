#include "PrivateBus.h"
#include "platform/linux/LinuxQuietSignals.h"
#include "platform/linux/gnome/GnomeNotificationBanners.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <memory>
#include <optional>
#include <pulse/pulseaudio.h>

namespace {

constexpr int kWait = 10000; // for what must happen; the sanitizer build on a busy machine is slow

// GSettings with its keyfile backend in a folder of the test's own, set before GLib reads the environment.
QTemporaryDir &configHome()
{
    static QTemporaryDir dir;
    return dir;
}

// Set in the process that runs without GNOME's schemas.
bool withoutSchema()
{
    return !qEnvironmentVariableIsEmpty("GLAREWELL_QUIET_WITHOUT_SCHEMA");
}

bool onPrivateServer()
{
    return !qEnvironmentVariableIsEmpty("GLAREWELL_PULSE_SERVER_START");
}

QString microphone()
{
    return qEnvironmentVariable("GLAREWELL_PULSE_MICROPHONE");
}

QString speakersMonitor()
{
    return qEnvironmentVariable("GLAREWELL_PULSE_SPEAKERS") + QStringLiteral(".monitor");
}

// Runs a short tool (pactl, gsettings) to its end; its standard output, or nothing when it failed.
std::optional<QString> run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(kWait) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

int sourceOutputCount()
{
    const std::optional<QString> list = run(
        QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs")});
    return list ? int(list->split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) : -1;
}

bool serverAnswers()
{
    return run(QStringLiteral("pactl"), {QStringLiteral("info")}).has_value();
}

// A recording stream of this test process itself, through libpulse: unlike parecord it can start corked and be
// uncorked later, and it can name another process id than its own (as if another program recorded).
class TestRecorder {
public:
    TestRecorder() = default;
    TestRecorder(const TestRecorder &) = delete;
    TestRecorder &operator=(const TestRecorder &) = delete;
    ~TestRecorder() { close(); }

    // Records from `source`; an empty `processId` leaves libpulse's own (this process).
    bool open(const QString &source, const QByteArray &processId, bool corked)
    {
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop || pa_threaded_mainloop_start(m_loop) < 0) {
            return false;
        }
        pa_threaded_mainloop_lock(m_loop);
        const bool ready = connectStream(source.toUtf8(), processId, corked);
        pa_threaded_mainloop_unlock(m_loop);
        return ready;
    }

    bool setCorked(bool corked)
    {
        pa_threaded_mainloop_lock(m_loop);
        pa_operation *operation = pa_stream_cork(m_stream, corked ? 1 : 0, &TestRecorder::done, m_loop);
        while (operation && pa_operation_get_state(operation) == PA_OPERATION_RUNNING) {
            pa_threaded_mainloop_wait(m_loop);
        }
        const bool finished = operation && pa_operation_get_state(operation) == PA_OPERATION_DONE;
        if (operation) {
            pa_operation_unref(operation);
        }
        pa_threaded_mainloop_unlock(m_loop);
        return finished;
    }

    void close()
    {
        if (!m_loop) {
            return;
        }
        pa_threaded_mainloop_lock(m_loop);
        if (m_stream) {
            pa_stream_disconnect(m_stream);
            pa_stream_unref(m_stream);
            m_stream = nullptr;
        }
        if (m_context) {
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
            m_context = nullptr;
        }
        pa_threaded_mainloop_unlock(m_loop);
        pa_threaded_mainloop_stop(m_loop);
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
    }

private:
    bool connectStream(const QByteArray &source, const QByteArray &processId, bool corked)
    {
        pa_proplist *properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "test recorder");
        if (!processId.isEmpty()) {
            pa_proplist_sets(properties, PA_PROP_APPLICATION_PROCESS_ID, processId.constData());
        }
        m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), "test recorder", properties);
        pa_proplist_free(properties);
        pa_context_set_state_callback(m_context, &TestRecorder::contextState, m_loop);
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            return false;
        }
        while (pa_context_get_state(m_context) != PA_CONTEXT_READY) {
            if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context))) {
                return false;
            }
            pa_threaded_mainloop_wait(m_loop);
        }
        const pa_sample_spec format{PA_SAMPLE_S16LE, 44100, 1};
        m_stream = pa_stream_new(m_context, "test recording", &format, nullptr);
        pa_stream_set_state_callback(m_stream, &TestRecorder::streamState, m_loop);
        pa_stream_set_read_callback(m_stream, &TestRecorder::drain, nullptr);
        if (pa_stream_connect_record(m_stream, source.constData(), nullptr,
                                     corked ? PA_STREAM_START_CORKED : PA_STREAM_NOFLAGS) < 0) {
            return false;
        }
        while (pa_stream_get_state(m_stream) != PA_STREAM_READY) {
            if (!PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream))) {
                return false;
            }
            pa_threaded_mainloop_wait(m_loop);
        }
        return true;
    }

    static void contextState(pa_context *, void *loop)
    {
        pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(loop), 0);
    }
    static void streamState(pa_stream *, void *loop)
    {
        pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(loop), 0);
    }
    static void done(pa_stream *, int, void *loop)
    {
        pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(loop), 0);
    }
    // What was recorded is dropped.
    static void drain(pa_stream *stream, size_t, void *)
    {
        const void *data = nullptr;
        size_t size = 0;
        while (pa_stream_peek(stream, &data, &size) == 0 && size > 0) {
            pa_stream_drop(stream);
        }
    }

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
};

} // namespace

// A notification server as the freedesktop interface describes it, with KDE's `Inhibited` property.
class InhibitingServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
    Q_PROPERTY(bool Inhibited READ inhibited)

public:
    // Holds the connection's name only: a QDBusConnection held here would keep the connection open when the test
    // closes it to make the server quit.
    InhibitingServer(const QString &connection, bool inhibited) : m_connection(connection), m_inhibited(inhibited) {}
    bool inhibited() const { return m_inhibited; }

    // Changes the property and tells the bus, as the server does when the user switches do-not-disturb.
    void setInhibited(bool inhibited)
    {
        m_inhibited = inhibited;
        QDBusMessage changed = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("PropertiesChanged"));
        changed.setArguments({QStringLiteral("org.freedesktop.Notifications"),
                              QVariantMap{{QStringLiteral("Inhibited"), inhibited}}, QStringList()});
        QDBusConnection(m_connection).send(changed);
    }

public slots:
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }

private:
    QString m_connection;
    bool m_inhibited;
};

// A server of the older kind: the same interface, no property.
class PlainServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public slots:
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }
};

// Quiet moments on Linux, each from the real thing: a private PulseAudio server that the test command
// (scripts/with-pulse-server.sh) starts, recorded from by parecord and by streams of the test's own; the GNOME
// schema's show-banners key in a keyfile GSettings store, written by the gsettings tool; and notification servers on
// a private D-Bus daemon.
class TestLinuxQuietSignals : public QObject {
    Q_OBJECT

public:
    static void initMain()
    {
        qputenv("GSETTINGS_BACKEND", "keyfile");
        qputenv("XDG_CONFIG_HOME", configHome().path().toUtf8());
        qunsetenv("GSETTINGS_SCHEMA_DIR");
    }

private:
    PrivateBus m_bus;
    QThread m_serviceThread;
    QList<QObject *> m_services;
    QStringList m_connections;
    std::vector<std::unique_ptr<QProcess>> m_recorders;
    std::unique_ptr<QProcess> m_restartedServer; // the server once this test has killed the script's
    QStringList m_modules;                       // modules loaded by a case

    QDBusConnection connect(const QString &name)
    {
        m_connections.append(name);
        return QDBusConnection::connectToBus(m_bus.address(), name);
    }

    // Options that keep the service on the private bus; a short retry so that a returning server is seen soon.
    LinuxQuietSignals::Options options()
    {
        LinuxQuietSignals::Options result;
        result.sessionBus = connect(QStringLiteral("client"));
        result.sound.reconnectMs = 300;
        return result;
    }

    // Offers `service` as the notification server on the connection named `connection`, answered on the service
    // thread.
    void offer(QObject *service, const QString &connection)
    {
        QDBusConnection bus = connect(connection);
        QVERIFY(bus.isConnected());
        service->moveToThread(&m_serviceThread);
        m_services.append(service);
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), service,
                                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));
    }

    InhibitingServer *offerInhibitingServer(bool inhibited, const QString &connection = QStringLiteral("server"))
    {
        auto *server = new InhibitingServer(connection, inhibited);
        offer(server, connection);
        return server;
    }

    QProcess *record(const QStringList &arguments)
    {
        auto process = std::make_unique<QProcess>();
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(QStringLiteral("parecord"), QStringList{QStringLiteral("--raw")} + arguments);
        m_recorders.push_back(std::move(process));
        return m_recorders.back().get();
    }

    static void stop(QProcess *recorder)
    {
        recorder->kill();
        recorder->waitForFinished();
    }

    // Waits until the server lists more recording streams than `before`.
    static bool streamAppears(int before)
    {
        return QTest::qWaitFor([before] { return sourceOutputCount() > before; }, kWait);
    }

    // Writes GNOME's setting as another program does (the gsettings tool), and waits until this process's keyfile
    // store has read the file again: it learns of another program's write only from the event loop (dconf, the
    // desktop's store, has it at once).
    static void setBanners(const QString &command)
    {
        const QStringList key{QStringLiteral("org.gnome.desktop.notifications"), QStringLiteral("show-banners")};
        QStringList arguments{command};
        arguments << key;
        if (command == QLatin1String("set")) {
            arguments << QStringLiteral("false");
        }
        QVERIFY(run(QStringLiteral("gsettings"), arguments));
        const GnomeNotificationBanners probe;
        QVERIFY(probe.available());
        QTRY_COMPARE_WITH_TIMEOUT(probe.doNotDisturb(), command == QLatin1String("set"), kWait);
    }
    static void hideBanners() { setBanners(QStringLiteral("set")); }
    static void showBanners() { setBanners(QStringLiteral("reset")); }

    // Long enough for the service to hear of a stream on a local socket and list again, for what must not change.
    static void settle() { QTest::qWait(800); }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_bus.start(), "dbus-daemon is needed for this test (scripts/install-deps.sh)");
        m_serviceThread.start();
    }

    void cleanupTestCase()
    {
        m_serviceThread.quit();
        m_serviceThread.wait();
        m_bus.stop();
        if (m_restartedServer) {
            m_restartedServer->terminate();
            m_restartedServer->waitForFinished();
        }
    }

    void cleanup()
    {
        for (auto &recorder : m_recorders) {
            stop(recorder.get());
        }
        m_recorders.clear();
        for (const QString &module : std::as_const(m_modules)) {
            run(QStringLiteral("pactl"), {QStringLiteral("unload-module"), module});
        }
        m_modules.clear();
        for (const QString &name : std::as_const(m_connections)) {
            QDBusConnection::disconnectFromBus(name);
        }
        m_connections.clear();
        for (QObject *service : std::as_const(m_services)) {
            QMetaObject::invokeMethod(
                service, [service] { delete service; }, Qt::BlockingQueuedConnection);
        }
        m_services.clear();
        if (!withoutSchema()) {
            showBanners();
        }
    }

    void capture_data()
    {
        QTest::addColumn<QString>("recorder");
        QTest::addColumn<bool>("capturing");
        QTest::newRow("nothing records") << QString() << false;
        QTest::newRow("parecord from the microphone") << "parecord" << true;
        QTest::newRow("parecord from the speakers' monitor") << "monitor" << false;
        QTest::newRow("a mixer's level meter") << "mixer meter" << false;
        QTest::newRow("a loopback module") << "loopback" << false;
        QTest::newRow("this process records") << "own" << false;
        QTest::newRow("another process's corked stream") << "corked" << false;
        QTest::newRow("another process's running stream") << "other" << true;
    }

    // What counts as somebody recording; then the opposite happens and is seen too: a recording that stops ends the
    // capture, and beside a stream that does not count a real recording still does. changed() comes once for each.
    void capture()
    {
        QFETCH(QString, recorder);
        QFETCH(bool, capturing);
        if (!onPrivateServer()) {
            QSKIP("needs the private PulseAudio server of scripts/with-pulse-server.sh");
        }
        LinuxQuietSignals quiet(options());
        QSignalSpy changes(&quiet, &QuietSignals::changed);
        QTRY_VERIFY_WITH_TIMEOUT(quiet.soundServerConnected(), kWait);
        QVERIFY(!quiet.state().capturing);

        const int before = sourceOutputCount();
        QProcess *recording = nullptr;
        TestRecorder stream;
        if (recorder == QLatin1String("parecord")) {
            recording = record({QStringLiteral("--device=") + microphone()});
        } else if (recorder == QLatin1String("monitor")) {
            recording = record({QStringLiteral("--device=") + speakersMonitor()});
        } else if (recorder == QLatin1String("mixer meter")) {
            recording = record({QStringLiteral("--device=") + microphone(),
                                QStringLiteral("--property=application.id=org.PulseAudio.pavucontrol")});
        } else if (recorder == QLatin1String("loopback")) {
            const QString module = run(QStringLiteral("pactl"),
                                       {QStringLiteral("load-module"), QStringLiteral("module-loopback"),
                                        QStringLiteral("source=") + microphone(),
                                        QStringLiteral("sink=") + qEnvironmentVariable("GLAREWELL_PULSE_SPEAKERS")})
                                       .value_or(QString())
                                       .trimmed();
            QVERIFY(!module.isEmpty());
            m_modules.append(module);
        } else if (recorder == QLatin1String("own")) {
            QVERIFY(stream.open(microphone(), {}, false));
        } else if (!recorder.isEmpty()) {
            // Process 1 stands for another program: the stream names it as its process.
            QVERIFY(stream.open(microphone(), "1", recorder == QLatin1String("corked")));
        }
        if (!recorder.isEmpty()) {
            QVERIFY2(streamAppears(before), "the server lists no new recording stream");
        }

        if (capturing) {
            QTRY_VERIFY_WITH_TIMEOUT(quiet.state().capturing, kWait);
            QCOMPARE(changes.count(), 1);
            QVERIFY(quiet.quiet());
            // The recording ends.
            if (recording) {
                stop(recording);
            } else {
                stream.close();
            }
        } else {
            settle();
            QVERIFY(!quiet.state().capturing);
            QCOMPARE(changes.count(), 0);
            // A real recording beside it counts, and ends.
            QProcess *real = record({QStringLiteral("--device=") + microphone()});
            QTRY_VERIFY_WITH_TIMEOUT(quiet.state().capturing, kWait);
            QCOMPARE(changes.count(), 1);
            stop(real);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!quiet.state().capturing, kWait);
        QCOMPARE(changes.count(), 2);
    }

    // A paused stream that starts recording counts from then on, and no more once paused again.
    void corkedStreamCountsOnceItRecords()
    {
        if (!onPrivateServer()) {
            QSKIP("needs the private PulseAudio server of scripts/with-pulse-server.sh");
        }
        LinuxQuietSignals quiet(options());
        QSignalSpy changes(&quiet, &QuietSignals::changed);
        QTRY_VERIFY_WITH_TIMEOUT(quiet.soundServerConnected(), kWait);
        TestRecorder stream;
        QVERIFY(stream.open(microphone(), "1", true));
        settle();
        QVERIFY(!quiet.state().capturing);
        QVERIFY(stream.setCorked(false));
        QTRY_VERIFY_WITH_TIMEOUT(quiet.state().capturing, kWait);
        QVERIFY(stream.setCorked(true));
        QTRY_VERIFY_WITH_TIMEOUT(!quiet.state().capturing, kWait);
        QCOMPARE(changes.count(), 2);
    }

    // No server at that address: nothing records, the service keeps trying (every 100 ms here) and nothing breaks.
    void noServerCapturesNothing()
    {
        QTemporaryDir nowhere;
        LinuxQuietSignals::Options settings = options();
        settings.sound.server = "unix:" + nowhere.filePath(QStringLiteral("native")).toUtf8();
        settings.sound.reconnectMs = 100;
        LinuxQuietSignals quiet(settings);
        QSignalSpy changes(&quiet, &QuietSignals::changed);
        QTest::qWait(700); // several attempts
        QVERIFY(!quiet.soundServerConnected());
        QVERIFY(!quiet.state().capturing);
        QCOMPARE(changes.count(), 0);
    }

    // The server dies while a program records: the capture ends with it; once a server runs again at the address it
    // is found on the next attempt, and a recording there is seen.
    void serverGoneAndBack()
    {
        if (!onPrivateServer()) {
            QSKIP("needs the private PulseAudio server of scripts/with-pulse-server.sh");
        }
        LinuxQuietSignals quiet(options());
        QSignalSpy changes(&quiet, &QuietSignals::changed);
        QTRY_VERIFY_WITH_TIMEOUT(quiet.soundServerConnected(), kWait);
        record({QStringLiteral("--device=") + microphone()});
        QTRY_VERIFY_WITH_TIMEOUT(quiet.state().capturing, kWait);

        const pid_t server = pid_t(qEnvironmentVariableIntValue("GLAREWELL_PULSE_SERVER_PID"));
        QVERIFY(server > 0);
        QCOMPARE(::kill(server, SIGKILL), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!quiet.soundServerConnected(), kWait);
        QVERIFY(!quiet.state().capturing);
        QCOMPARE(changes.count(), 2);
        QTest::qWait(700); // attempts against the dead socket
        QVERIFY(!quiet.soundServerConnected());

        m_restartedServer = std::make_unique<QProcess>();
        m_restartedServer->start(QStringLiteral("bash"), {qEnvironmentVariable("GLAREWELL_PULSE_SERVER_START")});
        QVERIFY(QTest::qWaitFor(serverAnswers, kWait));
        QTRY_VERIFY_WITH_TIMEOUT(quiet.soundServerConnected(), kWait);
        record({QStringLiteral("--device=") + microphone()});
        QTRY_VERIFY_WITH_TIMEOUT(quiet.state().capturing, kWait);
        QCOMPARE(changes.count(), 3);
    }

    // GNOME's do-not-disturb, switched by another program (the gsettings tool) as the desktop's panel does.
    void gnomeDoNotDisturb()
    {
        LinuxQuietSignals quiet(options());
        QSignalSpy changes(&quiet, &QuietSignals::changed);
        QVERIFY(!quiet.state().doNotDisturb);
        hideBanners();
        QTRY_VERIFY_WITH_TIMEOUT(quiet.state().doNotDisturb, kWait);
        QVERIFY(quiet.quiet());
        QCOMPARE(changes.count(), 1);
        showBanners();
        QTRY_VERIFY_WITH_TIMEOUT(!quiet.state().doNotDisturb, kWait);
        QCOMPARE(changes.count(), 2);
    }

    // Switched on before the program starts: known from the first question, with no change to report.
    void gnomeDoNotDisturbAlreadyOn()
    {
        hideBanners();
        LinuxQuietSignals quiet(options());
        QSignalSpy changes(&quiet, &QuietSignals::changed);
        QVERIFY(quiet.state().doNotDisturb);
        settle();
        QCOMPARE(changes.count(), 0);
    }

    // Without the GNOME schema (another desktop) nothing is read and nothing ends the process; GLib would abort on an
    // unknown schema. The default schema source is made once per process, so this runs in a process of its own.
    void missingSchemaNeverAborts()
    {
        QTemporaryDir noSchemas;
        QProcess alone;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), noSchemas.path());
        environment.insert(QStringLiteral("GLAREWELL_QUIET_WITHOUT_SCHEMA"), QStringLiteral("1"));
        alone.setProcessEnvironment(environment);
        alone.setProcessChannelMode(QProcess::MergedChannels);
        alone.start(QCoreApplication::applicationFilePath(), {QStringLiteral("withoutSchemaAlone")});
        QVERIFY(alone.waitForFinished(kWait * 3));
        const QString output = QString::fromUtf8(alone.readAll());
        QVERIFY2(alone.exitStatus() == QProcess::NormalExit && alone.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("PASS   : TestLinuxQuietSignals::withoutSchemaAlone()")),
                 qPrintable(output));
    }

    void withoutSchemaAlone()
    {
        if (!withoutSchema()) {
            QSKIP("runs in a process of its own, started by missingSchemaNeverAborts");
        }
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QVERIFY(!GnomeNotificationBanners().available());
        LinuxQuietSignals quiet(options());
        QVERIFY(!quiet.state().doNotDisturb);
        offerInhibitingServer(true);
        // The notification server still counts.
        QTRY_VERIFY_WITH_TIMEOUT(quiet.state().doNotDisturb, kWait);
    }

    void notificationServer_data()
    {
        QTest::addColumn<QString>("server"); // "inhibiting", "plain" (no property) or empty (none)
        QTest::addColumn<bool>("inhibitedAtStart");
        QTest::newRow("inhibited from the start") << "inhibiting" << true;
        QTest::newRow("not inhibited") << "inhibiting" << false;
        QTest::newRow("a server without the property") << "plain" << false;
        QTest::newRow("no notification server") << QString() << false;
    }

    // The property is read when the service starts and followed through PropertiesChanged; a server that lacks it,
    // or none at all, is no do-not-disturb and no warning.
    void notificationServer()
    {
        QFETCH(QString, server);
        QFETCH(bool, inhibitedAtStart);
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        InhibitingServer *inhibiting = nullptr;
        if (server == QLatin1String("inhibiting")) {
            inhibiting = offerInhibitingServer(inhibitedAtStart);
        } else if (server == QLatin1String("plain")) {
            offer(new PlainServer, QStringLiteral("server"));
        }
        LinuxQuietSignals quiet(options());
        QSignalSpy changes(&quiet, &QuietSignals::changed);
        if (inhibitedAtStart) {
            QTRY_VERIFY_WITH_TIMEOUT(quiet.state().doNotDisturb, kWait);
            QCOMPARE(changes.count(), 1);
        } else {
            settle();
            QVERIFY(!quiet.state().doNotDisturb);
            QCOMPARE(changes.count(), 0);
        }
        if (!inhibiting) {
            return;
        }
        QMetaObject::invokeMethod(
            inhibiting, [inhibiting, inhibitedAtStart] { inhibiting->setInhibited(!inhibitedAtStart); },
            Qt::BlockingQueuedConnection);
        QTRY_COMPARE_WITH_TIMEOUT(quiet.state().doNotDisturb, !inhibitedAtStart, kWait);
        QCOMPARE(changes.count(), inhibitedAtStart ? 2 : 1);
    }

    // A server that quits takes its do-not-disturb with it; the next one to take the name is asked again.
    void notificationServerReplaced()
    {
        offerInhibitingServer(true, QStringLiteral("first server"));
        LinuxQuietSignals quiet(options());
        QSignalSpy changes(&quiet, &QuietSignals::changed);
        QTRY_VERIFY_WITH_TIMEOUT(quiet.state().doNotDisturb, kWait);
        QDBusConnection::disconnectFromBus(QStringLiteral("first server"));
        QTRY_VERIFY_WITH_TIMEOUT(!quiet.state().doNotDisturb, kWait);
        offerInhibitingServer(true, QStringLiteral("second server"));
        QTRY_VERIFY_WITH_TIMEOUT(quiet.state().doNotDisturb, kWait);
        QCOMPARE(changes.count(), 3);
    }

    void eitherSaysDoNotDisturb_data()
    {
        QTest::addColumn<bool>("bannersHidden");
        QTest::addColumn<bool>("serverInhibited");
        QTest::newRow("neither") << false << false;
        QTest::newRow("GNOME's setting") << true << false;
        QTest::newRow("the notification server") << false << true;
        QTest::newRow("both") << true << true;
    }

    // Do-not-disturb while either says so; when GNOME's setting goes off again, the server's word remains.
    void eitherSaysDoNotDisturb()
    {
        QFETCH(bool, bannersHidden);
        QFETCH(bool, serverInhibited);
        if (bannersHidden) {
            hideBanners();
        }
        offerInhibitingServer(serverInhibited);
        LinuxQuietSignals quiet(options());
        QSignalSpy changes(&quiet, &QuietSignals::changed);
        QTRY_COMPARE_WITH_TIMEOUT(quiet.state().doNotDisturb, bannersHidden || serverInhibited, kWait);
        settle();
        QCOMPARE(quiet.state().doNotDisturb, bannersHidden || serverInhibited);
        // Only the server's answer, arriving after the start, can be a change.
        QCOMPARE(changes.count(), serverInhibited && !bannersHidden ? 1 : 0);

        showBanners();
        QTRY_COMPARE_WITH_TIMEOUT(quiet.state().doNotDisturb, serverInhibited, kWait);
        settle();
        QCOMPARE(quiet.state().doNotDisturb, serverInhibited);
        QCOMPARE(changes.count(), serverInhibited ? (bannersHidden ? 0 : 1) : (bannersHidden ? 1 : 0));
    }
};

QTEST_MAIN(TestLinuxQuietSignals)
#include "tst_linuxquietsignals.moc"
