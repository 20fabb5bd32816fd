#include "DamagedCopies.h"
#include "SampleFiles.h"
#include "UsageSeed.h"
#include "usageimport/SrumDatabase.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QDateTime kNow(QDate(2026, 1, 15), QTime(12, 0));
const QString kTimeline = QStringLiteral("{5C8CF1C7-7257-4F13-B223-970EF5939312}");
const QString kResourceUsage = QStringLiteral("{D10CA2FE-6FCF-4F6D-848E-B2E99266FA89}");

// The sample machine's System log shows it on from 16:33:51 to about 17:17 and from 19:32:21 to about
// 21:10 UTC on 2022-03-10: no import may give that day more.
constexpr int kSampleSecondsOn =
    (17 * 3600 + 17 * 60 - (16 * 3600 + 33 * 60 + 51)) + (21 * 3600 + 10 * 60 - (19 * 3600 + 32 * 60 + 21));

} // namespace

// Reading a real copy of the Windows system resource usage database, whole or damaged.
class TestSrumDatabase : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_sample = srumSample(); }

    // One day comes out, from the timeline table: time stamps read as OLE dates, the applications' overlapping
    // periods counted once, and each row's span ending when the row was written. The pieces then fall inside
    // the periods the System log shows the machine on (16:33-16:35, 16:35:54-17:17, 19:32:39-21:10 UTC).
    void sampleImportsOneDay()
    {
        REQUIRE_SAMPLE(m_sample);
        const SrumScan scan = readSrumDatabase(m_sample, kNow);
        QVERIFY2(scan.readable, qPrintable(scan.error));
        QCOMPARE(scan.table, kTimeline);
        QCOMPARE(scan.rowsScanned, qint64(1660));
        QCOMPARE(scan.records.size(), 1);
        const UsageDayRecord day = scan.records.first();
        QCOMPARE(day.date, QStringLiteral("2022-03-10"));
        QVERIFY(day.imported);
        QVERIFY2(day.screenSeconds <= kSampleSecondsOn, qPrintable(QString::number(day.screenSeconds)));
        QVERIFY(day.screenSeconds >= 90 * 60);
        QCOMPARE(day.screenSeconds, 7448);
        QCOMPARE(day.sessionCount, 7);
        QCOMPARE(day.longestSessionSeconds, 2466);
        // 21:00 to 21:10 UTC is 22:00 to 22:10 in Berlin, where the tests run.
        QCOMPARE(day.nightSeconds, 600);
        QCOMPARE(day.sessionsOver20, 0);
        QCOMPARE(day.breaksAfter20, 0);
    }

    // Without the timeline table the resource usage table is read, its focus time as 100-ns ticks and each
    // row's piece at most an hour: still never more than the machine was on.
    void resourceTableWhenNoTimeline()
    {
        REQUIRE_SAMPLE(m_sample);
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("SRUDB.dat"));
        QVERIFY(DamagedCopies::writeAll(
            copy, DamagedCopies::withTextReplaced(DamagedCopies::readAll(m_sample), "5C8CF1C7-7257", "5C8CF1C7-7258")));
        const SrumScan scan = readSrumDatabase(copy, kNow);
        QVERIFY2(scan.readable, qPrintable(scan.error));
        QCOMPARE(scan.table, kResourceUsage);
        QCOMPARE(scan.rowsScanned, qint64(562));
        QCOMPARE(scan.records.size(), 1);
        QCOMPARE(scan.records.first().date, QStringLiteral("2022-03-10"));
        QVERIFY(scan.records.first().screenSeconds <= kSampleSecondsOn);
        QCOMPARE(scan.records.first().screenSeconds, 8445);
        QCOMPARE(scan.records.first().longestSessionSeconds, 3600);
    }

    // Rows read straight from the pages give what the database library gives, table by table.
    void pagesAgreeWithLibrary_data()
    {
        QTest::addColumn<bool>("withoutTimeline");
        QTest::addColumn<qint64>("rowCap");
        QTest::newRow("timeline table") << false << qint64(3000000);
        QTest::newRow("resource usage table") << true << qint64(3000000);
        QTest::newRow("first 700 rows") << false << qint64(700);
    }
    void pagesAgreeWithLibrary()
    {
        REQUIRE_SAMPLE(m_sample);
        QFETCH(bool, withoutTimeline);
        QFETCH(qint64, rowCap);
        QTemporaryDir dir;
        QString path = m_sample;
        if (withoutTimeline) {
            path = dir.filePath(QStringLiteral("SRUDB.dat"));
            QVERIFY(DamagedCopies::writeAll(path, DamagedCopies::withTextReplaced(DamagedCopies::readAll(m_sample),
                                                                                  "5C8CF1C7-7257", "5C8CF1C7-7258")));
        }
        const SrumScan pages = readSrumDatabase(path, kNow, rowCap, SrumRowAccess::Pages);
        const SrumScan library = readSrumDatabase(path, kNow, rowCap, SrumRowAccess::Library);
        QVERIFY(pages.readable && library.readable);
        QCOMPARE(pages.table, library.table);
        QCOMPARE(pages.rowsScanned, library.rowsScanned);
        QCOMPARE(pages.records, library.records);
        QCOMPARE(pages.records.size(), 1);
    }

    // At most the given number of rows is read from a table.
    void rowCap()
    {
        REQUIRE_SAMPLE(m_sample);
        const SrumScan scan = readSrumDatabase(m_sample, kNow, 100);
        QVERIFY(scan.readable);
        QCOMPARE(scan.rowsScanned, qint64(100));
        QCOMPARE(scan.records.size(), 1);
        QVERIFY(scan.records.first().screenSeconds < 7448);
    }

    // Rows dated more than a day after now are implausible; a day that is today is never imported.
    void timesAroundNow_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("days");
        QTest::newRow("rows two days ahead of the clock") << QDateTime(QDate(2022, 3, 8), QTime(12, 0)) << 0;
        QTest::newRow("the rows' own day is today") << QDateTime(QDate(2022, 3, 10), QTime(23, 30)) << 0;
        QTest::newRow("the next day") << QDateTime(QDate(2022, 3, 11), QTime(8, 0)) << 1;
    }
    void timesAroundNow()
    {
        REQUIRE_SAMPLE(m_sample);
        QFETCH(QDateTime, now);
        QFETCH(int, days);
        const SrumScan scan = readSrumDatabase(m_sample, now);
        QVERIFY(scan.readable);
        QCOMPARE(scan.records.size(), days);
    }

    // Damage is found before anything is imported: the reader would otherwise take a cut-off or garbled copy
    // for a smaller database.
    void damagedCopies_data()
    {
        QTest::addColumn<int>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("bytes overwritten in the middle") << 0 << "damaged";
        QTest::newRow("cut in half at a page boundary") << 1 << "truncated";
        QTest::newRow("cut inside a page") << 2 << "truncated";
        QTest::newRow("a page zeroed") << 3 << "missing";
        QTest::newRow("header overwritten") << 4 << "not an ESE database";
        QTest::newRow("not a database at all") << 5 << "not an ESE database";
    }
    void damagedCopies()
    {
        REQUIRE_SAMPLE(m_sample);
        QFETCH(int, damage);
        QFETCH(QString, reason);
        const QByteArray bytes = DamagedCopies::readAll(m_sample);
        QByteArray damaged;
        switch (damage) {
        case 0:
            damaged = DamagedCopies::overwrittenInTheMiddle(bytes, 100);
            break;
        case 1:
            damaged = DamagedCopies::truncated(bytes, 917504);
            break;
        case 2:
            damaged = DamagedCopies::truncated(bytes, 1000000);
            break;
        case 3:
            damaged = bytes;
            // Database page 279 (file page 280) is a leaf of the timeline table.
            damaged.replace(280 * 4096, 4096, QByteArray(4096, '\0'));
            break;
        case 4:
            damaged = bytes;
            damaged.replace(0, 512, QByteArray(512, 'x'));
            break;
        default:
            damaged = QByteArray(bytes.size(), 'z');
            break;
        }
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("SRUDB.dat"));
        QVERIFY(DamagedCopies::writeAll(copy, damaged));
        const SrumScan scan = readSrumDatabase(copy, kNow);
        QVERIFY(!scan.readable);
        QVERIFY2(scan.error.contains(reason), qPrintable(scan.error));
        QVERIFY(scan.records.isEmpty());
    }

private:
    QString m_sample;
};

QTEST_GUILESS_MAIN(TestSrumDatabase)
#include "tst_srumdatabase.moc"
