#include "OtherProgram.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

QString program()
{
    return QStringLiteral(GLAREWELL_BINARY_DIR "/glarewell");
}

// Resident memory of a process in KiB (VmRSS), 0 when it cannot be read.
qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toLongLong();
        }
    }
    return 0;
}

// CPU time the process used so far, in clock ticks (user + system).
qint64 cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray text = stat.readAll();
    // The fields after the command name, which may hold blanks, start behind its closing parenthesis.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : 0;
}

} // namespace

// The whole program under the X session while other programs' windows switch in front of it twice a second,
// one of them full screen: memory stays flat and the work it does stays in proportion to the switches. A loop
// between two reactions shows here as a refresh count in the thousands and memory that grows without end.
class TestProgramSoak : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("needs an X server");
        }
    }

    void windowsSwitching_data()
    {
        QTest::addColumn<bool>("protection");
        QTest::addColumn<bool>("processId");
        QTest::newRow("protection off") << false << true;
        QTest::newRow("protection on") << true << true;
        QTest::newRow("protection on, window without process id") << true << false;
    }
    void windowsSwitching()
    {
        QFETCH(bool, protection);
        QFETCH(bool, processId);
        const int seconds = qEnvironmentVariableIsSet("GLAREWELL_SOAK_SECONDS")
                                ? qEnvironmentVariableIntValue("GLAREWELL_SOAK_SECONDS")
                                : 60;
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString runtimeDir = home.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(runtimeDir));
        QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        {
            QSettings seed(home.filePath(QStringLiteral("config/Brookvane/GlarewellWindows.conf")),
                           QSettings::IniFormat);
            seed.setValue(QStringLiteral("protectionEnabled"), protection);
            seed.setValue(QStringLiteral("fullScreenAutoPauseEnabled"), true);
            seed.setValue(QStringLiteral("autoPauseEnabled"), true);
            seed.setValue(QStringLiteral("appRulesEnabled"), true);
            // A colour rule for both windows' program, so that the full-screen pause alone comes and goes.
            seed.setValue(QStringLiteral("appRules"),
                          QVariantList{QVariantMap{{QStringLiteral("process"), QStringLiteral("x11_client")},
                                                   {QStringLiteral("mode"), QStringLiteral("Movie")}}});
            seed.setValue(QStringLiteral("usageBackfilled"), true);
        }

        const QStringList pidOption = processId ? QStringList() : QStringList{QStringLiteral("--no-pid")};
        OtherProgram player(QStringLiteral(X11_CLIENT_PATH));
        QVERIFY(player.showWindow(QStringList{QStringLiteral("--fullscreen")} + pidOption));
        OtherProgram editor(QStringLiteral(X11_CLIENT_PATH));
        QVERIFY(editor.showWindow(pidOption));
        player.send("activate");

        QProcess glarewell;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("GLAREWELL_UPDATE_BASE_URL"), QString());
        env.insert(QStringLiteral("GLAREWELL_CLOUD_CONFIG_URL"), QString());
        env.insert(QStringLiteral("QT_LOGGING_RULES"),
                   QStringLiteral("glarewell.window.debug=true\nglarewell.runtime.debug=true"));
        glarewell.setProcessEnvironment(env);
        glarewell.start(program(), {QStringLiteral("--background")});
        QVERIFY(glarewell.waitForStarted());
        QTest::qWait(3000);
        QCOMPARE(glarewell.state(), QProcess::Running);
        const qint64 pid = glarewell.processId();
        const qint64 rssBefore = residentKiB(pid);
        const qint64 cpuBefore = cpuTicks(pid);
        glarewell.readAllStandardError(); // the start's own lines are not counted
        QVERIFY(rssBefore > 0);

        const int periodMs = 500;
        QProcess switcher;
        switcher.start(QStringLiteral(X11_CLIENT_PATH),
                       {QStringLiteral("switch"), QString::number(player.windowId()),
                        QString::number(editor.windowId()), QString::number(periodMs), QString::number(seconds)});
        QVERIFY(switcher.waitForStarted());
        QByteArray log;
        QElapsedTimer elapsed;
        elapsed.start();
        while (switcher.state() == QProcess::Running && elapsed.elapsed() < (seconds + 30) * 1000) {
            QTest::qWait(500);
            log += glarewell.readAllStandardError();
        }
        QCOMPARE(switcher.state(), QProcess::NotRunning);
        QTest::qWait(1000);
        log += glarewell.readAllStandardError();
        QCOMPARE(glarewell.state(), QProcess::Running);
        const qint64 rssAfter = residentKiB(pid);
        const qint64 cpuAfter = cpuTicks(pid);
        glarewell.kill();
        glarewell.waitForFinished();

        const int switches = seconds * 1000 / periodMs;
        const int pageRefreshes = static_cast<int>(log.count("page refresh"));
        const int foregroundChecks = static_cast<int>(log.count("foreground check"));
        const int filterApplies = static_cast<int>(log.count("apply filter"));
        const double cpuSeconds = double(cpuAfter - cpuBefore) / double(sysconf(_SC_CLK_TCK));
        qInfo("%d switches in %d s: %d page refreshes, %d foreground checks, %d filter applies; RSS %lld -> %lld "
              "KiB; CPU %.2f s (%.2f %% of one core)",
              switches, seconds, pageRefreshes, foregroundChecks, filterApplies, rssBefore, rssAfter, cpuSeconds,
              100.0 * cpuSeconds / seconds);
        if (protection) {
            // The program does follow the switches (and logs it), so the bounds below say something.
            QVERIFY2(foregroundChecks >= switches / 2, qPrintable(QString::number(foregroundChecks)));
        }
        // Each switch may start or end the pause once, and each pause change refreshes once.
        QVERIFY2(pageRefreshes <= 2 * switches + 10, qPrintable(QString::number(pageRefreshes)));
        QVERIFY2(foregroundChecks <= 3 * switches + seconds, qPrintable(QString::number(foregroundChecks)));
        QVERIFY2(filterApplies <= 2 * switches + 10, qPrintable(QString::number(filterApplies)));
        QVERIFY2(rssAfter - rssBefore < 10 * 1024,
                 qPrintable(QStringLiteral("grew by %1 KiB").arg(rssAfter - rssBefore)));
    }
};

QTEST_MAIN(TestProgramSoak)
#include "tst_programsoak.moc"
