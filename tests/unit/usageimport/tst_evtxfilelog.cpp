#include "SampleFiles.h"
#include "UsageSeed.h"
#include "usageimport/EventLogEstimate.h"
#include "usageimport/EvtxFileLog.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

qint64 utc(const char *text)
{
    QDateTime time = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
    time.setTimeSpec(Qt::UTC);
    return time.toSecsSinceEpoch();
}

// A folder holding the sample System log under the name Windows gives it.
bool prepareFolder(const QTemporaryDir &folder)
{
    return folder.isValid() && QFile::copy(systemLogSample(), folder.filePath(QStringLiteral("System.evtx")));
}

} // namespace

// Exported Windows event logs as an event source, read from a real System log.
class TestEvtxFileLog : public QObject {
    Q_OBJECT

private slots:
    // Start-ups and shutdowns carry qualifiers on their identifier, sleep and resume do not; both are found,
    // at the times the log records (to the second, UTC).
    void systemLogEvents()
    {
        REQUIRE_SAMPLE(systemLogSample());
        QTemporaryDir folder;
        QVERIFY(prepareFolder(folder));
        EvtxFileLog log(folder.path());
        const QList<TimedEvent> events =
            log.queryEventLog(EventLogEstimate::kSystemChannel, EventLogEstimate::kSystemQuery);
        const QList<TimedEvent> expected{
            {utc("2017-07-12T17:16:28"), 6005}, {utc("2017-07-12T17:17:45"), 6006}, {utc("2017-07-12T17:18:17"), 6005},
            {utc("2017-07-12T17:20:11"), 6006}, {utc("2017-07-12T17:20:37"), 6005}, {utc("2017-07-20T16:22:16"), 42},
            {utc("2017-07-20T16:42:30"), 107},  {utc("2017-07-23T10:16:19"), 42},   {utc("2017-07-23T10:16:28"), 107},
        };
        QList<TimedEvent> sorted = events;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const TimedEvent &a, const TimedEvent &b) { return a.time < b.time; });
        QCOMPARE(sorted.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(sorted.at(i).time, expected.at(i).time);
            QCOMPARE(sorted.at(i).eventId, expected.at(i).eventId);
        }
        // The copy ends with its last record, whatever that record is.
        QCOMPARE(log.endOfLog(), std::optional<qint64>(utc("2018-03-06T08:13:42")));
    }

    // Only the queried identifiers come back; a channel without its file gives nothing.
    void queryAndChannelSelect()
    {
        REQUIRE_SAMPLE(systemLogSample());
        QTemporaryDir folder;
        QVERIFY(prepareFolder(folder));
        EvtxFileLog log(folder.path());
        const QList<TimedEvent> sleeps = log.queryEventLog(QStringLiteral("System"), "*[System[(EventID=42)]]");
        QCOMPARE(sleeps.size(), 2);
        for (const TimedEvent &event : sleeps) {
            QCOMPARE(event.eventId, 42);
        }
        QVERIFY(log.queryEventLog(EventLogEstimate::kSecurityChannel, EventLogEstimate::kSecurityQuery).isEmpty());
        QVERIFY(EvtxFileLog::folderHasLogs(folder.path()));
        QVERIFY(!EvtxFileLog::folderHasLogs(QDir(folder.path()).filePath(QStringLiteral("elsewhere"))));
    }

    // A period still open when the log was copied ends at the copy's last record, not today: asked in June
    // 2018, the resume of July 2017 that nothing closed runs to 2018-03-06, not to June.
    void openPeriodEndsWithTheCopy()
    {
        REQUIRE_SAMPLE(systemLogSample());
        QTemporaryDir folder;
        QVERIFY(prepareFolder(folder));
        EvtxFileLog log(folder.path());
        const QDateTime now(QDate(2018, 6, 1), QTime(12, 0));
        const EventLogEstimateResult result = estimateUsageFromEventLog(log, now, 90);
        QVERIFY(!result.records.isEmpty());
        QCOMPARE(result.records.last().date, QStringLiteral("2018-03-06"));
        // 08:13:42 UTC is 09:13:42 in Berlin, where the tests run.
        QCOMPARE(result.records.last().screenSeconds, 9 * 3600 + 13 * 60 + 42);
    }

    // A file that is not an event log is passed over with a warning.
    void unreadableFile()
    {
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("System.evtx")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(70000, 'x'));
        file.close();
        EvtxFileLog log(folder.path());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Event log estimate: cannot read")));
        QVERIFY(log.queryEventLog(EventLogEstimate::kSystemChannel, EventLogEstimate::kSystemQuery).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestEvtxFileLog)
#include "tst_evtxfilelog.moc"
