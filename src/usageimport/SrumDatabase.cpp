#include "usageimport/SrumDatabase.h"

#include "usageimport/EseFileCheck.h"
#include "usageimport/EsePageTable.h"
#include "usageimport/UsageIntervals.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <libesedb.h>
#include <map>
#include <optional>

namespace {

// The timeline table comes first: its DurationMS is in milliseconds and covers the time an application ran.
// The resource usage table has no duration; its FaceTime counts 100-ns ticks, so it serves only as a fallback.
const char *const kSrumUsageTables[] = {"{5C8CF1C7-7257-4F13-B223-970EF5939312}",
                                        "{D10CA2FE-6FCF-4F6D-848E-B2E99266FA89}"};

constexpr qint64 kTicksPerSecond = 10000000;
constexpr qint64 kFileTimeEpochOffset = 11644473600; // seconds from 1601-01-01 to 1970-01-01
constexpr qint64 kEarliestRowTime = 1420070400;      // 2015-01-01 00:00:00 UTC
constexpr qint64 kLatestAfterNow = 86399;
constexpr qint64 kLongestRowSeconds = 86400;
// A resource usage row covers one hour at most, whatever its focus time says.
constexpr qint64 kLongestFocusPieceSeconds = 3600;
constexpr double kOleEpochDays = 25569.0; // days from 1899-12-30 to 1970-01-01

QString errorText(libesedb_error_t *error)
{
    char text[512] = {};
    if (error) {
        libesedb_error_sprint(error, text, sizeof text);
    }
    return QString::fromLocal8Bit(text).section(QLatin1Char('\n'), 0, 0).trimmed();
}

struct ErrorHolder {
    libesedb_error_t *error = nullptr;
    ~ErrorHolder() { libesedb_error_free(&error); }
};

// Closes and frees the database on every path.
class EseFile {
public:
    EseFile() { libesedb_file_initialize(&m_file, nullptr); }
    ~EseFile()
    {
        if (m_open) {
            libesedb_file_close(m_file, nullptr);
        }
        libesedb_file_free(&m_file, nullptr);
    }
    EseFile(const EseFile &) = delete;
    EseFile &operator=(const EseFile &) = delete;

    bool open(const QString &path, QString &error)
    {
        m_path = path;
        ErrorHolder holder;
        // In the system's separators: on Windows the library takes "C:/..." for a relative path.
        m_open = m_file && libesedb_file_open(m_file, QFile::encodeName(QDir::toNativeSeparators(path)).constData(),
                                              LIBESEDB_OPEN_READ, &holder.error) == 1;
        if (!m_open) {
            error = errorText(holder.error);
        }
        return m_open;
    }
    libesedb_file_t *get() const { return m_file; }
    QString path() const { return m_path; }

private:
    libesedb_file_t *m_file = nullptr;
    bool m_open = false;
    QString m_path;
};

struct TableHolder {
    libesedb_table_t *table = nullptr;
    ~TableHolder() { libesedb_table_free(&table, nullptr); }
};
struct ColumnHolder {
    libesedb_column_t *column = nullptr;
    ~ColumnHolder() { libesedb_column_free(&column, nullptr); }
};
struct RecordHolder {
    libesedb_record_t *record = nullptr;
    ~RecordHolder() { libesedb_record_free(&record, nullptr); }
};

struct Column {
    int entry = -1; // position in the library's rows
    quint32 id = 0; // identifier in the catalog
    quint32 type = LIBESEDB_COLUMN_TYPE_NULL;
    bool exists() const { return entry >= 0; }
};

// The columns a usage table is read by, looked up by name.
struct UsageColumns {
    QList<EsePageTable::FixedColumn> fixed; // every fixed-size column of the table
    Column application;
    Column rowTime;
    Column duration;
    Column focusTime;
    Column startTime;
    Column endTime;

    bool usable() const
    {
        return application.exists() && (endTime.exists() || duration.exists() || focusTime.exists());
    }
};

std::optional<UsageColumns> lookUpColumns(libesedb_table_t *table, QString &error)
{
    ErrorHolder holder;
    int count = 0;
    if (libesedb_table_get_number_of_columns(table, &count, 0, &holder.error) != 1) {
        error = errorText(holder.error);
        return std::nullopt;
    }
    std::map<QString, Column> byName;
    QList<EsePageTable::FixedColumn> fixed;
    for (int entry = 0; entry < count; ++entry) {
        ColumnHolder column;
        char name[256] = {};
        quint32 id = 0;
        quint32 type = 0;
        if (libesedb_table_get_column(table, entry, &column.column, 0, &holder.error) != 1 ||
            libesedb_column_get_utf8_name(column.column, reinterpret_cast<uint8_t *>(name), sizeof name,
                                          &holder.error) != 1 ||
            libesedb_column_get_identifier(column.column, &id, &holder.error) != 1 ||
            libesedb_column_get_type(column.column, &type, &holder.error) != 1) {
            error = errorText(holder.error);
            return std::nullopt;
        }
        byName.emplace(QString::fromUtf8(name), Column{entry, id, type});
        fixed.append({id, type});
    }
    const auto first = [&](std::initializer_list<const char *> names) {
        for (const char *name : names) {
            const auto it = byName.find(QString::fromLatin1(name));
            if (it != byName.end()) {
                return it->second;
            }
        }
        return Column{};
    };
    UsageColumns columns;
    columns.fixed = fixed;
    columns.application = first({"AppId"});
    columns.rowTime = first({"TimeStamp", "Timestamp"});
    columns.duration = first({"DurationMS", "Duration"});
    columns.focusTime = first({"FaceTime"});
    columns.startTime = first({"StartTime"});
    columns.endTime = first({"EndTime"});
    return columns;
}

// One row's values by column, whether the row came from the pages or from the database library.
class RowValues {
public:
    virtual ~RowValues() = default;
    // The bytes of the value; empty when it is NULL or cannot be read. Valid until the next call.
    virtual QByteArrayView value(const Column &column) const = 0;
};

class PageRowValues final : public RowValues {
public:
    explicit PageRowValues(const EsePageRow &row) : m_row(row) {}
    QByteArrayView value(const Column &column) const override
    {
        return column.exists() ? m_row.fixedValue(column.id) : QByteArrayView();
    }

private:
    const EsePageRow &m_row;
};

class LibraryRowValues final : public RowValues {
public:
    explicit LibraryRowValues(libesedb_record_t *record) : m_record(record) {}
    QByteArrayView value(const Column &column) const override
    {
        size_t size = 0;
        if (!column.exists() || libesedb_record_get_value_data_size(m_record, column.entry, &size, nullptr) != 1 ||
            size == 0 || size > sizeof m_buffer ||
            libesedb_record_get_value_data(m_record, column.entry, reinterpret_cast<uint8_t *>(m_buffer), size,
                                           nullptr) != 1) {
            return {};
        }
        return QByteArrayView(m_buffer, qsizetype(size));
    }

private:
    libesedb_record_t *m_record;
    mutable char m_buffer[64] = {};
};

// A whole number: four bytes or less as a signed 32-bit value, up to eight as a signed 64-bit one.
std::optional<qint64> readSrumNumber(const RowValues &row, const Column &column)
{
    const QByteArrayView data = row.value(column);
    if (data.isEmpty() || data.size() > 8) {
        return std::nullopt;
    }
    if (data.size() <= 4) {
        char buffer[4] = {};
        std::memcpy(buffer, data.constData(), static_cast<size_t>(data.size()));
        return static_cast<qint64>(qFromLittleEndian<qint32>(buffer));
    }
    char buffer[8] = {};
    std::memcpy(buffer, data.constData(), static_cast<size_t>(data.size()));
    return qFromLittleEndian<qint64>(buffer);
}

// A point in time as a Windows file time (100-ns ticks since 1601-01-01 UTC), decoded by the column's type:
// a date-time column holds an OLE Automation date (days since 1899-12-30 as a double), rounded to the nearest
// second; an integer column holds the file time itself. Values of four bytes or less are no time.
std::optional<qint64> readTime(const RowValues &row, const Column &column)
{
    const QByteArrayView data = row.value(column);
    if (data.size() <= 4) {
        return std::nullopt;
    }
    if (column.type == LIBESEDB_COLUMN_TYPE_DATE_TIME) {
        if (data.size() != 8) {
            return std::nullopt;
        }
        const double days = qFromLittleEndian<double>(data.constData());
        // Far outside any plausible date: refused before it could overflow the conversion.
        if (!std::isfinite(days) || days < 0 || days > 2958465.0) {
            return std::nullopt;
        }
        const qint64 seconds = std::llround((days - kOleEpochDays) * 86400.0);
        return (seconds + kFileTimeEpochOffset) * kTicksPerSecond;
    }
    return readSrumNumber(row, column);
}

// The span of use a row records, for a row written at rowSeconds (rowTicks as a file time). The first source
// the row has wins. A row is written when its counters are saved, so a duration or a focus time was counted up
// to that moment and lies before it; a row with an end time spans from its row time to that end.
std::optional<UsageInterval> rowSpan(const RowValues &row, const UsageColumns &columns, qint64 rowTicks,
                                     qint64 rowSeconds)
{
    std::optional<qint64> seconds;
    bool endsAtRowTime = true;
    if (const auto milliseconds = readSrumNumber(row, columns.duration)) {
        seconds = *milliseconds / 1000;
    } else if (const auto ticks = readSrumNumber(row, columns.focusTime)) {
        seconds = std::min(*ticks / kTicksPerSecond, kLongestFocusPieceSeconds);
    } else if (columns.startTime.exists() && columns.endTime.exists()) {
        const auto end = readTime(row, columns.endTime);
        if (end && *end > rowTicks) {
            seconds = (*end - rowTicks) / kTicksPerSecond;
            endsAtRowTime = false;
        }
    }
    if (!seconds || *seconds < 1 || *seconds > kLongestRowSeconds) {
        return std::nullopt;
    }
    return endsAtRowTime ? UsageInterval{rowSeconds - *seconds, rowSeconds}
                         : UsageInterval{rowSeconds, rowSeconds + *seconds};
}

struct TableScan {
    IntervalMerger intervals;
    qint64 rows = 0;
};

// Turns one row into an interval of use, when its time and duration are plausible.
void scanRow(const RowValues &row, const UsageColumns &columns, qint64 nowSeconds, TableScan &scan)
{
    ++scan.rows;
    std::optional<qint64> ticks = readTime(row, columns.rowTime);
    if (!ticks) {
        ticks = readTime(row, columns.startTime);
    }
    if (!ticks) {
        return;
    }
    const qint64 rowSeconds = *ticks / kTicksPerSecond - kFileTimeEpochOffset;
    if (rowSeconds <= kEarliestRowTime || rowSeconds > nowSeconds + kLatestAfterNow) {
        return;
    }
    if (const auto span = rowSpan(row, columns, *ticks, rowSeconds)) {
        scan.intervals.add(*span);
    }
}

// Reads up to rowCap rows of one table. False, with the reason, when the table cannot be read.
bool scanTable(const EseFile &file, libesedb_table_t *table, const UsageColumns &columns, qint64 nowSeconds,
               qint64 rowCap, SrumRowAccess access, TableScan &scan, QString &error)
{
    ErrorHolder holder;
    EsePageTable pages(file.path());
    quint32 objectId = 0;
    if (access == SrumRowAccess::Pages && pages.open(columns.fixed) &&
        libesedb_table_get_identifier(table, &objectId, &holder.error) == 1) {
        return pages.forEachRow(
            objectId,
            [&](const EsePageRow &pageRow) {
                if (scan.rows >= rowCap) {
                    return false;
                }
                scanRow(PageRowValues(pageRow), columns, nowSeconds, scan);
                return true;
            },
            error);
    }
    int count = 0;
    if (libesedb_table_get_number_of_records(table, &count, &holder.error) != 1) {
        error = errorText(holder.error);
        return false;
    }
    const qint64 rows = std::min<qint64>(count, rowCap);
    for (int entry = 0; entry < rows; ++entry) {
        RecordHolder record;
        if (libesedb_table_get_record(table, entry, &record.record, &holder.error) != 1) {
            error = errorText(holder.error);
            return false;
        }
        scanRow(LibraryRowValues(record.record), columns, nowSeconds, scan);
    }
    return true;
}

} // namespace

SrumScan readSrumDatabase(const QString &path, const QDateTime &now, qint64 rowCap, SrumRowAccess access)
{
    SrumScan result;
    // The reader takes a damaged or cut-off file for a smaller one, so the file is checked whole first.
    const QString problem = EseFileCheck::problemWith(path);
    if (!problem.isEmpty()) {
        result.error = problem;
        return result;
    }
    EseFile file;
    if (!file.open(path, result.error)) {
        return result;
    }
    const qint64 nowSeconds = now.toSecsSinceEpoch();
    const QString todayKey = now.date().toString(Qt::ISODate);
    for (const char *name : kSrumUsageTables) {
        TableHolder table;
        if (libesedb_file_get_table_by_utf8_name(file.get(), reinterpret_cast<const uint8_t *>(name), std::strlen(name),
                                                 &table.table, nullptr) != 1) {
            continue;
        }
        const std::optional<UsageColumns> columns = lookUpColumns(table.table, result.error);
        if (!columns) {
            return result;
        }
        if (!columns->usable()) {
            continue;
        }
        TableScan scan;
        if (!scanTable(file, table.table, *columns, nowSeconds, rowCap, access, scan, result.error)) {
            return result;
        }
        result.rowsScanned = scan.rows;
        result.table = QString::fromLatin1(name);
        UsageTotals totals;
        for (const UsageInterval &interval : scan.intervals.merged()) {
            addUsageInterval(totals, interval.start, interval.end);
        }
        if (!totals.empty()) {
            result.records = recordsFromTotals(totals, todayKey);
            break;
        }
    }
    result.readable = true;
    return result;
}
