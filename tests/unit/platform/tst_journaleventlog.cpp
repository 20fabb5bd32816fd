#include "platform/linux/LinuxJournalEventLog.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {

const char kOtherBoot[] = "5f0c2d6e9b7a4c1d8e3f2a1b0c9d8e7f";
const char kSleepStart[] = "6bbd95ee977941e497c48be27c254128";
const char kSleepStop[] = "8811e6df2a8e40f58a94cea26f8ebf14";
const char kSessionStart[] = "8d45620c1a4348dbb17410da57c60c66";
const char kSessionStop[] = "3354939424b4456d9802ca8333ed424a";
constexpr qint64 kBase = 1700000000; // 2023-11-14 22:13:20 UTC

QString journalRemote()
{
    for (const char *path : {"/lib/systemd/systemd-journal-remote", "/usr/lib/systemd/systemd-journal-remote"}) {
        if (QFileInfo(QString::fromLatin1(path)).isExecutable()) {
            return QString::fromLatin1(path);
        }
    }
    return {};
}

QByteArray currentBoot()
{
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().replace('-', "") : QByteArray();
}

// One entry of the journal export format.
QByteArray entry(qint64 seconds, const QByteArray &boot, const QList<QByteArray> &fields)
{
    QByteArray text = "__REALTIME_TIMESTAMP=" + QByteArray::number(seconds * 1000000 + 250000) + "\n";
    text += "__MONOTONIC_TIMESTAMP=" + QByteArray::number((seconds - kBase) * 1000000) + "\n";
    text += "_BOOT_ID=" + boot + "\n";
    for (const QByteArray &field : fields) {
        text += field + "\n";
    }
    return text + "\n";
}

} // namespace

// The systemd journal as the event log: boots, sleep and the user's sessions, read from a journal file built
// here with systemd-journal-remote (the machine's own journal is never read).
class TestJournalEventLog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (journalRemote().isEmpty()) {
            QSKIP("systemd-journal-remote is not installed");
        }
        QVERIFY(m_dir.isValid());
        const QByteArray uid = "USER_ID=" + QByteArray::number(getuid());
        const QByteArray other = kOtherBoot;
        const QByteArray current = currentBoot();
        QVERIFY(!current.isEmpty());
        QByteArray exported;
        exported += entry(kBase, other, {"MESSAGE=Linux version 6.1", "_HOSTNAME=desk"});
        exported += entry(kBase + 60, other,
                          {"MESSAGE=New session 2 of user ann.", QByteArray("MESSAGE_ID=") + kSessionStart, uid});
        exported +=
            entry(kBase + 70, other,
                  {"MESSAGE=New session 3 of user bob.", QByteArray("MESSAGE_ID=") + kSessionStart, "USER_ID=4242"});
        exported += entry(kBase + 3600, other,
                          {"MESSAGE=Entering sleep state 'suspend'...", QByteArray("MESSAGE_ID=") + kSleepStart});
        exported += entry(kBase + 7200, other,
                          {"MESSAGE=System returned from sleep state.", QByteArray("MESSAGE_ID=") + kSleepStop});
        exported +=
            entry(kBase + 9000, other, {"MESSAGE=Removed session 2.", QByteArray("MESSAGE_ID=") + kSessionStop, uid});
        exported += entry(kBase + 9100, other, {"MESSAGE=Journal stopped"});
        exported += entry(kBase + 20000, current, {"MESSAGE=Linux version 6.1"});
        exported += entry(kBase + 20500, current, {"MESSAGE=still running"});
        const QString exportFile = m_dir.filePath(QStringLiteral("entries.export"));
        QFile file(exportFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(exported);
        file.close();

        m_journal = m_dir.filePath(QStringLiteral("test.journal"));
        QProcess remote;
        remote.start(journalRemote(), {QStringLiteral("--output=") + m_journal, exportFile});
        QVERIFY(remote.waitForFinished(30000));
        QVERIFY2(remote.exitCode() == 0, remote.readAllStandardError().constData());
        QVERIFY(QFileInfo::exists(m_journal));
    }

    // Each finished boot starts (6005) at its first entry and shuts down (6006) at its last; the boot still
    // running only starts. systemd's sleep records give 42 and 107.
    void systemChannel()
    {
        LinuxJournalEventLog log({m_journal});
        const QList<TimedEvent> events =
            log.queryEventLog(QStringLiteral("System"),
                              QStringLiteral("*[System[(EventID=6005 or EventID=6006 or EventID=42 or EventID=107)]]"));
        const QList<TimedEvent> expected{
            {kBase, 6005}, {kBase + 3600, 42}, {kBase + 7200, 107}, {kBase + 9100, 6006}, {kBase + 20000, 6005}};
        QCOMPARE(events, expected);
        QVERIFY(!log.endOfLog().has_value());
    }

    // logind's records of this user's sessions: a login is a start of use, a logout an end; other users'
    // sessions are not this user's screen time.
    void securityChannel()
    {
        LinuxJournalEventLog log({m_journal});
        const QList<TimedEvent> events =
            log.queryEventLog(QStringLiteral("Security"), QStringLiteral("*[System[(EventID=4800 or EventID=4801)]]"));
        const QList<TimedEvent> expected{{kBase + 60, 4801}, {kBase + 9000, 4800}};
        QCOMPARE(events, expected);
    }

    // Only what the query names comes back.
    void queryNarrows_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<TimedEvent>>("expected");
        QTest::newRow("sleep only") << "System"
                                    << "*[System[(EventID=42)]]" << QList<TimedEvent>{{kBase + 3600, 42}};
        QTest::newRow("shutdowns only") << "System"
                                        << "*[System[(EventID=6006)]]" << QList<TimedEvent>{{kBase + 9100, 6006}};
        QTest::newRow("unlock only") << "Security"
                                     << "*[System[(EventID=4801)]]" << QList<TimedEvent>{{kBase + 60, 4801}};
        QTest::newRow("unknown channel") << "Application"
                                         << "*[System[(EventID=42)]]" << QList<TimedEvent>{};
    }
    void queryNarrows()
    {
        QFETCH(QString, channel);
        QFETCH(QString, query);
        QFETCH(QList<TimedEvent>, expected);
        LinuxJournalEventLog log({m_journal});
        QCOMPARE(log.queryEventLog(channel, query), expected);
    }

    // A journal that cannot be opened yields nothing.
    void missingJournal()
    {
        LinuxJournalEventLog log({m_dir.filePath(QStringLiteral("absent.journal"))});
        QVERIFY(log.queryEventLog(QStringLiteral("System"), QStringLiteral("*[System[(EventID=6005)]]")).isEmpty());
    }

private:
    QTemporaryDir m_dir;
    QString m_journal;
};

QTEST_GUILESS_MAIN(TestJournalEventLog)
#include "tst_journaleventlog.moc"
