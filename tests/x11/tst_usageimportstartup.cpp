/*
 * Starts the built program in the background inside a throwaway home whose XDG folders all point
 * into it, after copying a sample SRUM database and a System event log into
 * data/Glarewell/usage-snapshot. It polls the program's INI settings file until a
 * usageSnapshotStamp value appears, then stops the program. Once the program has exited, the test
 * checks the stored history: exactly one day entry, 2022-03-10, with "i" true and an "s" value
 * within fixed bounds. It also checks the two summary lines the program printed on standard error.
 */
#include "SampleFiles.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// The usage import as a user meets it: Windows files copied into the snapshot folder, the program started,
// and the history it stored read back from its settings file.
class TestUsageImportStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The program below is launched with QT_QPA_PLATFORM set to xcb, so without an X session
        // it could not start; the test is skipped rather than failed.
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("needs the X session");
        }
    }

    void firstStartImportsEarlierUsage()
    {
        REQUIRE_SAMPLE(srumSample());
        REQUIRE_SAMPLE(systemLogSample());
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString snapshots = home.filePath(QStringLiteral("data/Glarewell/usage-snapshot"));
        QVERIFY(QDir().mkpath(snapshots));
        QVERIFY(QFile::copy(srumSample(), QDir(snapshots).filePath(QStringLiteral("SRUDB.dat"))));
        // A System log beside it is read instead of this machine's journal.
        QVERIFY(QFile::copy(systemLogSample(), QDir(snapshots).filePath(QStringLiteral("System.evtx"))));
        const QString runtime = home.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(runtime));
        // XDG_RUNTIME_DIR must be accessible by its owner only, and Qt warns about one with wider
        // permissions.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // HOME and the XDG folders point into the temporary directory, which keeps the real user's
        // settings untouched and puts the copied snapshot files under XDG_DATA_HOME.
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("ProgramData"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(GLAREWELL_BINARY_DIR "/glarewell"), {QStringLiteral("--background")});
        QVERIFY(program.waitForStarted(10000));

        const QString storeFile = home.filePath(QStringLiteral("config/Brookvane/GlarewellWindows.conf"));
        QString stamp;
        // Each round builds a new QSettings, so the file is read from disk again; the assignment
        // keeps the last value read, and the wait gives up after 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(
            !(stamp = QSettings(storeFile, QSettings::IniFormat).value(QStringLiteral("usageSnapshotStamp")).toString())
                 .isEmpty(),
            20000);
        program.terminate();
        QVERIFY(program.waitForFinished(10000));
        // Standard error is read only after the process has finished, so it holds everything the
        // program wrote there.
        const QString log = QString::fromLocal8Bit(program.readAllStandardError());

        const QSettings store(storeFile, QSettings::IniFormat);
        QVERIFY(store.value(QStringLiteral("usageBackfilled")).toBool());
        // A missing or unparsable value yields an empty array, which then fails the size check.
        const QJsonArray history =
            QJsonDocument::fromJson(store.value(QStringLiteral("usageHistory")).toString().toUtf8()).array();
        QCOMPARE(history.size(), 1);
        const QJsonObject day = history.first().toObject();
        QCOMPARE(day.value(QStringLiteral("d")).toString(), QStringLiteral("2022-03-10"));
        QCOMPARE(day.value(QStringLiteral("i")).toBool(), true);
        // Never more than the roughly 2 h 21 min the machine was on that day.
        QVERIFY(day.value(QStringLiteral("s")).toInt() > 90 * 60);
        // 8460 s is 2 h 21 min (7200 + 1260); the lower bound 90 * 60 is 5400 s.
        QVERIFY(day.value(QStringLiteral("s")).toInt() <= 8460);
        QVERIFY2(log.contains(QStringLiteral("SRUM snapshot: scanned 1660 rows and rebuilt 1 days from ")),
                 qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("Event log estimate: read 9 events from ")), qPrintable(log));
    }
};

QTEST_MAIN(TestUsageImportStartup)
#include "tst_usageimportstartup.moc"
