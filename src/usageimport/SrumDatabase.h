#pragma once

#include "state/UsageDayRecord.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The outcome of reading a copy of the Windows system resource usage database.
struct SrumScan {
    // False when the file could not be read as a whole; `error` says why and nothing else is set.
    bool readable = false;
    QString error;
    // The day records of the first usage table that yielded any day (today never among them).
    QList<UsageDayRecord> records;
    // Rows read from that table (or from the last table tried, when none yielded a day).
    qint64 rowsScanned = 0;
    QString table;
};

// How rows are read: straight from the pages where their layout allows (fast), else through the database
// library; or always through the library (to compare the two).
enum class SrumRowAccess { Pages, Library };

// Reads the per-application usage tables of the database read-only: the application timeline first, the
// resource usage table only when the timeline yields no day. Each table's rows become intervals; the
// overlapping intervals of a table are merged before they are split into days, so a day never holds more
// than the time some application was in use. At most rowCap rows are read from each table.
SrumScan readSrumDatabase(const QString &path, const QDateTime &now, qint64 rowCap = 3000000,
                          SrumRowAccess access = SrumRowAccess::Pages);
