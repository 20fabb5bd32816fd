/*
 * Tests the import of past usage at start-up. UsageHistory::mergeImported is tested on its own.
 * Other tests build whole AppState objects from UsageImporter::backfill, a ManualClock and a
 * TempStore, then check the history, the store and the log. The event-log estimate is guarded by
 * the stored usageBackfilled flag, and the SRUM snapshot by a stored stamp of the file. Tests
 * therefore build a second AppState over the same store to see whether it reads again. Log lines
 * are caught with LogCapture and matched by prefix, and damaged snapshots are written with
 * DamagedCopies.
 */
#include "DamagedCopies.h"
#include "SampleFiles.h"
#include "TempStore.h"
#include "UsageSeed.h"
#include "platform/fake/FakePlatform.h"
#include "state/AppState.h"
#include "state/Clock.h"
#include "usageimport/UsageImport.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Collects the log lines written while it lives.
class LogCapture {
public:
    // Each capture starts from an empty list and installs its own handler; the previous handler
    // comes back when the object is destroyed.
    LogCapture()
    {
        s_lines.clear();
        // qInstallMessageHandler takes a plain function pointer, so the lambda cannot capture this
        // and appends to the static list instead.
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { s_lines.append(text); });
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }
    QStringList linesStartingWith(const QString &prefix) const
    {
        // The prefix is escaped and anchored, so parentheses and dots in it match literally and
        // only at the start of a line.
        return s_lines.filter(QRegularExpression("^" + QRegularExpression::escape(prefix)));
    }

private:
    // Static because the handler cannot reach an instance; every capture shares it, which is why
    // the constructor clears it.
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// Opens the test store afresh each time, so it sees what AppState has written.
QString storedText(const QString &key)
{
    const auto settings = TempStore::open();
    return settings->value(key).toString();
}

bool storeHas(const QString &key)
{
    const auto settings = TempStore::open();
    return settings->contains(key);
}

// A day with one session and every other count at its default; imported tells an imported day from
// a tracked one.
UsageDayRecord day(const QString &date, int screen, bool imported)
{
    UsageDayRecord record;
    record.date = date;
    record.screenSeconds = screen;
    record.sessionCount = 1;
    record.imported = imported;
    return record;
}

} // namespace

// Earlier usage seeded into the history while the program starts: the event-log estimate once, the usage
// database copy whenever a new one is there, merged so that tracked days always win.
class TestUsageImport : public QObject {
    Q_OBJECT

private slots:
    void mergeImportedUsage_data()
    {
        QTest::addColumn<QList<UsageDayRecord>>("history");
        QTest::addColumn<QList<UsageDayRecord>>("imported");
        QTest::addColumn<QList<UsageDayRecord>>("expected");
        // A tracked day (imported false) is kept over an import for the same date, however much
        // larger the import is.
        QTest::newRow("tracked day wins") << QList<UsageDayRecord>{day("2026-03-01", 600, false)}
                                          << QList<UsageDayRecord>{day("2026-03-01", 9000, true)}
                                          << QList<UsageDayRecord>{day("2026-03-01", 600, false)};
        // Between two imports of one day, the newer replaces the older.
        QTest::newRow("later import replaces an earlier one") << QList<UsageDayRecord>{day("2026-03-01", 600, true)}
                                                              << QList<UsageDayRecord>{day("2026-03-01", 9000, true)}
                                                              << QList<UsageDayRecord>{day("2026-03-01", 9000, true)};
        // Days missing from the history are inserted, and the result comes out sorted by date.
        QTest::newRow("new days sorted in")
            << QList<UsageDayRecord>{day("2026-03-02", 600, false), day("2026-03-05", 60, false)}
            << QList<UsageDayRecord>{day("2026-03-04", 30, true), day("2026-03-01", 20, true)}
            << QList<UsageDayRecord>{day("2026-03-01", 20, true), day("2026-03-02", 600, false),
                                     day("2026-03-04", 30, true), day("2026-03-05", 60, false)};
    }
    void mergeImportedUsage()
    {
        QFETCH(QList<UsageDayRecord>, history);
        QFETCH(QList<UsageDayRecord>, imported);
        QFETCH(QList<UsageDayRecord>, expected);
        UsageHistory target;
        target.setRecords(history);
        target.mergeImported(imported);
        QCOMPARE(target.records(), expected);
    }

    // The merged history keeps the newest 120 days.
    void mergeKeepsTheNewest120()
    {
        UsageHistory history;
        QList<UsageDayRecord> tracked;
        // 100 tracked days, 2026-01-01 to 2026-04-10.
        for (int i = 0; i < 100; ++i) {
            tracked.append(day(QDate(2026, 1, 1).addDays(i).toString(Qt::ISODate), 60, false));
        }
        history.setRecords(tracked);
        QList<UsageDayRecord> imported;
        // 30 imported days before them, 2025-12-02 to 2025-12-31; 130 in all, so the oldest 10 go
        // and 2025-12-12 comes first.
        for (int i = 1; i <= 30; ++i) {
            imported.append(day(QDate(2026, 1, 1).addDays(-i).toString(Qt::ISODate), 60, true));
        }
        history.mergeImported(imported);
        QCOMPARE(history.size(), 120);
        QCOMPARE(history.records().first().date, QStringLiteral("2025-12-12"));
        QCOMPARE(history.records().last().date, QStringLiteral("2026-04-10"));
    }

    // A log that could tell nothing says why in the log line.
    void estimateSaysWhyItFoundNothing()
    {
        TempStore store;
        QTemporaryDir snapshots;
        ManualClock clock(QDateTime(QDate(2026, 3, 14), QTime(12, 0)));
        FakeEventLog log;
        // This text is expected in parentheses at the end of the estimate's log line.
        log.problemText = QStringLiteral("the journal could not be opened, so nothing was estimated");
        // The snapshot path names no existing file, so only the event-log estimate has anything to
        // do.
        const UsageImportSources sources{snapshots.filePath(QStringLiteral("SRUDB.dat")), &log};
        LogCapture capture;
        AppState state(nullptr, &clock, UsageImporter::backfill(sources));
        QCOMPARE(state.trackedUsageDays(), 0);
        QCOMPARE(capture
                     .linesStartingWith("Event log estimate: read 0 events from test event log and estimated 0 days "
                                        "(the journal could not be opened, so nothing was estimated)")
                     .size(),
                 1);
    }

    // The estimate runs at the first start only, and marks itself even when it finds nothing.
    void estimateRunsOnce()
    {
        TempStore store;
        QTemporaryDir snapshots;
        ManualClock clock(QDateTime(QDate(2026, 3, 14), QTime(12, 0)));
        FakeEventLog log;
        const qint64 yesterday8 = QDateTime(QDate(2026, 3, 13), QTime(8, 0)).toSecsSinceEpoch();
        // One Security period, 08:00 to 09:00 yesterday, gives the single 3600-second day checked
        // below.
        log.channels.insert(QStringLiteral("Security"), {{yesterday8, 4801}, {yesterday8 + 3600, 4800}});
        const UsageImportSources sources{snapshots.filePath(QStringLiteral("SRUDB.dat")), &log};
        {
            LogCapture capture;
            AppState state(nullptr, &clock, UsageImporter::backfill(sources));
            QCOMPARE(state.usageHistory().records(),
                     (QList<UsageDayRecord>{{"2026-03-13", 3600, 0, 3600, 0, 0, 1, true}}));
            QVERIFY(state.usageBackfilled());
            QCOMPARE(capture.linesStartingWith("Event log estimate: read 2 events").size(), 1);
        }
        // The flag stays in the store after the first AppState is gone, and that is what stops the
        // second run.
        QCOMPARE(TempStore::open()->value("usageBackfilled"), QVariant(true));
        // Cleared so that any query made by the second AppState would show.
        log.queries.clear();
        AppState again(nullptr, &clock, UsageImporter::backfill(sources));
        QVERIFY(log.queries.isEmpty());
        // The day from the first run is read back from the store, not estimated again.
        QCOMPARE(again.trackedUsageDays(), 1);
    }

    void emptyEstimateStillMarks()
    {
        TempStore store;
        QTemporaryDir snapshots;
        // Default clock time; with an empty log, both channels are still queried.
        ManualClock clock;
        FakeEventLog log;
        AppState state(nullptr, &clock,
                       UsageImporter::backfill({snapshots.filePath(QStringLiteral("SRUDB.dat")), &log}));
        QCOMPARE(log.queries.size(), 2);
        QVERIFY(state.usageBackfilled());
        QCOMPARE(state.trackedUsageDays(), 0);
        // An empty history may be stored as an empty list or not stored at all.
        QVERIFY(!storeHas(QStringLiteral("usageHistory")) || storedText(QStringLiteral("usageHistory")) == "[]");
    }

    // Event logs copied beside the snapshot are read instead of the running system's log.
    void copiedLogsReplaceTheLiveLog()
    {
        REQUIRE_SAMPLE(systemLogSample());
        TempStore store;
        QTemporaryDir snapshots;
        // A System.evtx beside the snapshot path makes the importer read that file.
        QVERIFY(QFile::copy(systemLogSample(), snapshots.filePath(QStringLiteral("System.evtx"))));
        ManualClock clock(QDateTime(QDate(2017, 7, 22), QTime(12, 0)));
        FakeEventLog live;
        // A live event that would give a day if read; the live log must not be queried at all.
        live.channels.insert(QStringLiteral("System"), {{clock.now().toSecsSinceEpoch() - 7200, 6005}});
        AppState state(nullptr, &clock,
                       UsageImporter::backfill({snapshots.filePath(QStringLiteral("SRUDB.dat")), &live}));
        QVERIFY(live.queries.isEmpty());
        // Start-up on 07-12 17:20:37 UTC, sleep on 07-20 16:22:16, resume 16:42:30 and then still on.
        const QList<UsageDayRecord> records = state.usageHistory().records();
        QCOMPARE(records.first().date, QStringLiteral("2017-07-12"));
        // Ten days, 07-12 to 07-21: the resumed period runs on to now, and today, 07-22, is left
        // out.
        QCOMPARE(records.last().date, QStringLiteral("2017-07-21"));
        QCOMPARE(records.size(), 10);
        for (const UsageDayRecord &record : records) {
            QVERIFY(record.imported);
            // No day goes beyond the 16-hour cap of 57600 seconds.
            QVERIFY(record.screenSeconds <= 57600);
        }
    }

    // The first start imports the snapshot and stores its stamp; an unchanged file is not read again, a new
    // copy is.
    void snapshotImportedOncePerCopy()
    {
        REQUIRE_SAMPLE(srumSample());
        TempStore store;
        QTemporaryDir snapshots;
        const QString path = snapshots.filePath(QStringLiteral("SRUDB.dat"));
        QVERIFY(QFile::copy(srumSample(), path));
        // Owner write permission, so the copy can be reopened below to change its modification
        // time.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        ManualClock clock(QDateTime(QDate(2026, 1, 15), QTime(12, 0)));
        const UsageImportSources sources{path, nullptr};
        {
            LogCapture capture;
            AppState state(nullptr, &clock, UsageImporter::backfill(sources));
            QCOMPARE(state.trackedUsageDays(), 1);
            QCOMPARE(state.usageHistory().records().first().date, QStringLiteral("2022-03-10"));
            // The line reports the sample's 1660 rows and the single rebuilt day, followed by the
            // file's path.
            QCOMPARE(capture.linesStartingWith("SRUM snapshot:"),
                     QStringList{"SRUM snapshot: scanned 1660 rows and rebuilt 1 days from " + path});
        }
        // The stamp comes from the file's info, so an unchanged file gives the same stamp next
        // time.
        QCOMPARE(storedText(QStringLiteral("usageSnapshotStamp")), UsageImporter::snapshotStamp(QFileInfo(path)));

        // Unchanged: skipped, so a day removed from the history stays removed.
        seedStore({{QStringLiteral("usageHistory"), QStringLiteral("[]")}});
        {
            LogCapture capture;
            AppState state(nullptr, &clock, UsageImporter::backfill(sources));
            QCOMPARE(state.trackedUsageDays(), 0);
            QVERIFY(capture.linesStartingWith("SRUM snapshot:").isEmpty());
        }

        // A new copy (another modification time) is imported again.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // A different modification time gives a different stamp, so the third AppState imports the
        // day again.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        file.close();
        AppState state(nullptr, &clock, UsageImporter::backfill(sources));
        QCOMPARE(state.trackedUsageDays(), 1);
    }

    // A day the program tracked itself is kept over the snapshot's.
    void trackedDayWinsOverSnapshot()
    {
        REQUIRE_SAMPLE(srumSample());
        TempStore store;
        // The tracked 120 seconds for 2022-03-10 must outlast the snapshot's larger figure for the
        // same day.
        seedStore({{QStringLiteral("usageHistory"), historyText({day("2022-03-10", 120, false)})}});
        ManualClock clock(QDateTime(QDate(2026, 1, 15), QTime(12, 0)));
        AppState state(nullptr, &clock, UsageImporter::backfill({srumSample(), nullptr}));
        QCOMPARE(state.usageHistory().records(), QList<UsageDayRecord>{day("2022-03-10", 120, false)});
    }

    // A damaged copy, or no database at all, is reported and changes nothing: neither the history nor the
    // stamp, so a repaired copy is imported later.
    void unusableSnapshotChangesNothing_data()
    {
        QTest::addColumn<int>("damage");
        QTest::newRow("bytes overwritten in the middle") << 0;
        QTest::newRow("truncated") << 1;
        QTest::newRow("not a database") << 2;
    }
    void unusableSnapshotChangesNothing()
    {
        REQUIRE_SAMPLE(srumSample());
        QFETCH(int, damage);
        TempStore store;
        const QByteArray history = historyText({day("2022-03-09", 300, false)});
        // usageBackfilled marks the event-log estimate as done; the history text is compared byte
        // for byte afterwards.
        seedStore({{QStringLiteral("usageHistory"), history}, {QStringLiteral("usageBackfilled"), true}});
        QTemporaryDir snapshots;
        const QString path = snapshots.filePath(QStringLiteral("SRUDB.dat"));
        const QByteArray bytes = DamagedCopies::readAll(srumSample());
        // Case 2 is 8192 bytes of text, larger than the 4095-byte file in the silent test, so it
        // is reported rather than passed over.
        const QByteArray damaged = damage == 0   ? DamagedCopies::overwrittenInTheMiddle(bytes, 4096)
                                   : damage == 1 ? DamagedCopies::truncated(bytes, bytes.size() / 2 + 1000)
                                                 : QByteArray(8192, 'x');
        QVERIFY(DamagedCopies::writeAll(path, damaged));
        ManualClock clock(QDateTime(QDate(2026, 1, 15), QTime(12, 0)));
        LogCapture capture;
        AppState state(nullptr, &clock, UsageImporter::backfill({path, nullptr}));
        // Exactly one warning, naming the path.
        const QStringList warnings = capture.linesStartingWith("SRUM snapshot: cannot read " + path);
        QCOMPARE(warnings.size(), 1);
        QCOMPARE(storedText(QStringLiteral("usageHistory")).toUtf8(), history);
        // No stamp is stored, so a repaired copy at the same path is still imported later.
        QVERIFY(!storeHas(QStringLiteral("usageSnapshotStamp")));
    }

    // No file, or one too small to be a database: nothing is logged and nothing changes.
    void absentOrTinySnapshotIsSilent()
    {
        TempStore store;
        QTemporaryDir snapshots;
        const QString path = snapshots.filePath(QStringLiteral("SRUDB.dat"));
        ManualClock clock;
        // The first pass has no file; the second has 4095 bytes, one short of 4096.
        for (const bool tiny : {false, true}) {
            if (tiny) {
                QVERIFY(DamagedCopies::writeAll(path, QByteArray(4095, 'x')));
            }
            LogCapture capture;
            AppState state(nullptr, &clock, UsageImporter::backfill({path, nullptr}));
            QVERIFY(capture.linesStartingWith("SRUM snapshot:").isEmpty());
            // Neither case stores a stamp.
            QVERIFY(!storeHas(QStringLiteral("usageSnapshotStamp")));
        }
    }

    // Resetting every setting forgets the stamp, so the snapshot's days are read again (and stay).
    void resetReadsTheSnapshotAgain()
    {
        REQUIRE_SAMPLE(srumSample());
        TempStore store;
        ManualClock clock(QDateTime(QDate(2026, 1, 15), QTime(12, 0)));
        AppState state(nullptr, &clock, UsageImporter::backfill({srumSample(), nullptr}));
        // Capturing starts after construction, so the one "scanned" line comes from the re-import
        // inside resetAllSettings.
        LogCapture capture;
        state.resetAllSettings();
        QCOMPARE(capture.linesStartingWith("SRUM snapshot: scanned").size(), 1);
        // The snapshot's day is back after the reset.
        QCOMPARE(state.trackedUsageDays(), 1);
        QVERIFY(storeHas(QStringLiteral("usageSnapshotStamp")));
    }

    // The usual place of the snapshot: the ProgramData folder when named, else the user's data folder.
    void defaultSnapshotPath()
    {
        // Saved raw so that an unset variable (null) can be told apart from an empty one when
        // restoring.
        const QByteArray saved = qgetenv("ProgramData");
        qunsetenv("ProgramData");
        // With the variable unset, the path falls under the generic data location.
        QCOMPARE(UsageImporter::defaultSnapshotPath(),
                 QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     QStringLiteral("/Glarewell/usage-snapshot/SRUDB.dat"));
        qputenv("ProgramData", "/srv/programdata");
        QCOMPARE(UsageImporter::defaultSnapshotPath(),
                 QStringLiteral("/srv/programdata/Glarewell/usage-snapshot/SRUDB.dat"));
        // Puts the environment back so later tests see the original value.
        if (saved.isNull()) {
            qunsetenv("ProgramData");
        } else {
            qputenv("ProgramData", saved);
        }
    }
};

QTEST_GUILESS_MAIN(TestUsageImport)
#include "tst_usageimport.moc"
