#include "platform/linux/LinuxJournalEventLog.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <pwd.h>
#include <unistd.h>

namespace {

const char kEarlierBoot[] = "5f0c2d6e9b7a4c1d8e3f2a1b0c9d8e7f";
const char kSleepStart[] = "6bbd95ee977941e497c48be27c254128";
const char kSleepStop[] = "8811e6df2a8e40f58a94cea26f8ebf14";
const char kSessionStart[] = "8d45620c1a4348dbb17410da57c60c66";
const char kSessionStop[] = "3354939424b4456d9802ca8333ed424a";
constexpr qint64 kBase = 1700000000; // 2023-11-14 22:13:20 UTC
constexpr qint64 kMinute = 60;
constexpr qint64 kHour = 3600;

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

QByteArray ownUid()
{
    return QByteArray::number(static_cast<qulonglong>(getuid()));
}

QByteArray otherUid()
{
    return getuid() == 4242 ? QByteArray("4343") : QByteArray("4242");
}

// logind names the user of a session by name.
QByteArray ownName()
{
    const passwd *account = getpwuid(getuid());
    return account ? QByteArray(account->pw_name) : QByteArray("nobody-here");
}

// One entry of the journal export format, `seconds` after kBase.
QByteArray entry(qint64 seconds, const QByteArray &boot, const QList<QByteArray> &fields)
{
    QByteArray text = "__REALTIME_TIMESTAMP=" + QByteArray::number((kBase + seconds) * 1000000 + 250000) + "\n";
    text += "__MONOTONIC_TIMESTAMP=" + QByteArray::number(seconds * 1000000 + 1) + "\n";
    text += "_BOOT_ID=" + boot + "\n";
    for (const QByteArray &field : fields) {
        text += field + "\n";
    }
    return text + "\n";
}

// What a machine writes by itself (the kernel, system services): no evidence of anybody at the screen.
QByteArray machine(qint64 seconds, const QByteArray &boot = kEarlierBoot)
{
    return entry(seconds, boot, {"MESSAGE=cron: job ran", "_UID=" + (getuid() == 0 ? QByteArray("105") : "0")});
}

// What a program of the user (uid) writes while it is used.
QByteArray used(qint64 seconds, const QByteArray &uid = ownUid(), const QByteArray &boot = kEarlierBoot)
{
    return entry(seconds, boot, {"MESSAGE=editor: saved file", "_UID=" + uid});
}

// The user's programs every ten minutes from `from` to `to`.
QByteArray usedEvery10Minutes(qint64 from, qint64 to, const QByteArray &uid = ownUid())
{
    QByteArray text;
    for (qint64 at = from; at <= to; at += 10 * kMinute) {
        text += used(at, uid);
    }
    return text;
}

QByteArray marker(qint64 seconds, const char *messageId, const QByteArray &uid = QByteArray())
{
    QList<QByteArray> fields{QByteArray("MESSAGE_ID=") + messageId, "MESSAGE=logind or sleep"};
    if (!uid.isEmpty()) {
        fields.append("USER_ID=" + uid);
    }
    return entry(seconds, kEarlierBoot, fields);
}

using Periods = QList<QPair<qint64, qint64>>; // seconds after kBase

} // namespace

Q_DECLARE_METATYPE(Periods)

// The journal as evidence of a person at the screen, read from journal files built here with
// systemd-journal-remote (the machine's own journal is never read): periods come only from entries of the
// user's own programs, begin at a login, a resume or a boot's first entry, and end at a logout, a sleep, a
// boot's last entry or the last entry before 30 minutes of silence.
class TestJournalEventLog : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_files = 0;

    QString journalOf(const QByteArray &exported)
    {
        const QString name = QStringLiteral("j%1").arg(++m_files);
        const QString exportFile = m_dir.filePath(name + QStringLiteral(".export"));
        QFile file(exportFile);
        if (!file.open(QIODevice::WriteOnly)) {
            return {};
        }
        file.write(exported);
        file.close();
        const QString journal = m_dir.filePath(name + QStringLiteral(".journal"));
        QProcess remote;
        remote.start(journalRemote(), {QStringLiteral("--output=") + journal, exportFile});
        if (!remote.waitForFinished(30000) || remote.exitCode() != 0) {
            qWarning() << remote.readAllStandardError();
            return {};
        }
        return journal;
    }

    static Periods periodsIn(const QList<TimedEvent> &events)
    {
        Periods periods;
        for (qsizetype i = 0; i + 1 < events.size(); i += 2) {
            if (events.at(i).eventId != 4801 || events.at(i + 1).eventId != 4800) {
                return {{-1, -1}}; // not pairs of unlock and lock
            }
            periods.append({events.at(i).time - kBase, events.at(i + 1).time - kBase});
        }
        if (events.size() % 2 != 0) {
            periods.append({events.last().time - kBase, -1});
        }
        return periods;
    }

private slots:
    void initTestCase()
    {
        if (journalRemote().isEmpty()) {
            QSKIP("systemd-journal-remote is not installed");
        }
        QVERIFY(m_dir.isValid());
        QVERIFY(!currentBoot().isEmpty());
    }

    void periods_data()
    {
        QTest::addColumn<QByteArray>("exported");
        QTest::addColumn<Periods>("expected");

        QByteArray alwaysOn = machine(0);
        for (qint64 hour = 1; hour < 40 * 24; hour += 5) {
            alwaysOn += machine(hour * kHour);
        }
        QTest::newRow("always on, nobody's programs") << alwaysOn << Periods{};

        // On from 08:00 to 23:00; work 08:10-12:00 and 13:00-17:00 with lunch in between.
        QByteArray workday = machine(0) + usedEvery10Minutes(10 * kMinute, 4 * kHour) +
                             usedEvery10Minutes(5 * kHour, 9 * kHour) + machine(15 * kHour);
        QTest::newRow("a day of work with a lunch gap") << workday << Periods{{0, 4 * kHour}, {5 * kHour, 9 * kHour}};

        // Used, suspended at 2:05, resumed at 3:00, used again, suspended at 4:10.
        QByteArray sleeping = machine(0) + usedEvery10Minutes(20 * kMinute, 2 * kHour) +
                              marker(2 * kHour + 5 * kMinute, kSleepStart) + marker(3 * kHour, kSleepStop) +
                              usedEvery10Minutes(3 * kHour + 10 * kMinute, 4 * kHour) +
                              marker(4 * kHour + 10 * kMinute, kSleepStart) + machine(8 * kHour);
        QTest::newRow("suspend and resume")
            << sleeping << Periods{{0, 2 * kHour + 5 * kMinute}, {3 * kHour, 4 * kHour + 10 * kMinute}};

        // The period starts at the login, not at the boot. Another user logs in and works over the gap in ours: it
        // neither bridges the gap nor starts a period.
        QByteArray twoUsers = machine(0) + marker(5 * kMinute, kSessionStart, ownName()) +
                              usedEvery10Minutes(10 * kMinute, kHour) + marker(2 * kHour, kSessionStart, "bob") +
                              usedEvery10Minutes(2 * kHour, 3 * kHour, otherUid()) +
                              usedEvery10Minutes(3 * kHour + 30 * kMinute, 4 * kHour) +
                              marker(4 * kHour + 5 * kMinute, kSessionStop, ownName()) + machine(6 * kHour);
        QTest::newRow("two users, only ours counts")
            << twoUsers << Periods{{5 * kMinute, kHour}, {3 * kHour + 30 * kMinute, 4 * kHour + 5 * kMinute}};

        // A login long after the boot starts the period; a single stray entry makes none.
        QByteArray login = machine(0) + used(2 * kHour) + marker(5 * kHour, kSessionStart, ownName()) +
                           usedEvery10Minutes(5 * kHour + 20 * kMinute, 6 * kHour) + machine(10 * kHour);
        QTest::newRow("login, and one stray entry") << login << Periods{{5 * kHour, 6 * kHour}};

        // The boot still running: its last evidence is long past, so its period ends there.
        QByteArray running = entry(0, currentBoot(), {"MESSAGE=Linux version 6.1"}) +
                             used(20 * kMinute, ownUid(), currentBoot()) + used(40 * kMinute, ownUid(), currentBoot());
        QTest::newRow("the running boot") << running << Periods{{0, 40 * kMinute}};
    }

    void periods()
    {
        QFETCH(QByteArray, exported);
        QFETCH(Periods, expected);
        const QString journal = journalOf(exported);
        QVERIFY(!journal.isEmpty());
        LinuxJournalEventLog log({journal});
        log.setNow(kBase + 41 * 24 * kHour);
        const QList<TimedEvent> events =
            log.queryEventLog(QStringLiteral("Security"), QStringLiteral("*[System[(EventID=4800 or EventID=4801)]]"));
        QCOMPARE(periodsIn(events), expected);
        QVERIFY2(log.queryEventLog(QStringLiteral("System"),
                                   QStringLiteral("*[System[(EventID=6005 or EventID=6006 or EventID=42 or "
                                                  "EventID=107)]]"))
                     .isEmpty(),
                 "boots and sleep are in the periods already");
        QCOMPARE(log.problem().isEmpty(), !expected.isEmpty());
    }

    // Only the estimate's window is read: entries of long ago give nothing.
    void entriesBeforeTheWindowAreNotRead()
    {
        const QString journal = journalOf(machine(0) + usedEvery10Minutes(10 * kMinute, kHour) + machine(3 * kHour));
        LinuxJournalEventLog log({journal});
        log.setNow(kBase + 200 * 24 * kHour);
        QVERIFY(log.queryEventLog(QStringLiteral("Security"), QStringLiteral("*[System[(EventID=4801)]]")).isEmpty());
        log.setNow(kBase + 80 * 24 * kHour);
        QCOMPARE(log.queryEventLog(QStringLiteral("Security"), QStringLiteral("*[System[(EventID=4801)]]")).size(), 1);
    }

    // Only what the query names comes back.
    void queryNarrows()
    {
        const QString journal = journalOf(machine(0) + usedEvery10Minutes(10 * kMinute, kHour) + machine(3 * kHour));
        LinuxJournalEventLog log({journal});
        log.setNow(kBase + 41 * 24 * kHour);
        QCOMPARE(log.queryEventLog(QStringLiteral("Security"), QStringLiteral("*[System[(EventID=4801)]]")),
                 (QList<TimedEvent>{{kBase, 4801}}));
        QCOMPARE(log.queryEventLog(QStringLiteral("Security"), QStringLiteral("*[System[(EventID=4800)]]")),
                 (QList<TimedEvent>{{kBase + kHour, 4800}}));
    }

    // A journal that cannot be opened, or holds nothing of this user's: nothing, and the log line says why.
    void nothingToGoOn_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("problem");
        QTest::newRow("missing") << false << "the journal could not be opened, so nothing was estimated";
        QTest::newRow("no entries of the user's") << true
                                                  << "the journal holds no entries of this user's own programs "
                                                     "(perhaps not readable to this user), so nothing was estimated";
    }

    void nothingToGoOn()
    {
        QFETCH(bool, exists);
        QFETCH(QString, problem);
        const QString journal = exists ? journalOf(machine(0) + used(kHour, otherUid()) + machine(5 * kHour))
                                       : m_dir.filePath(QStringLiteral("absent.journal"));
        LinuxJournalEventLog log({journal});
        log.setNow(kBase + 41 * 24 * kHour);
        QVERIFY(log.queryEventLog(QStringLiteral("Security"), QStringLiteral("*[System[(EventID=4801)]]")).isEmpty());
        QCOMPARE(log.problem(), problem);
    }
};

QTEST_GUILESS_MAIN(TestJournalEventLog)
#include "tst_journaleventlog.moc"
