#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QList>
#include <QString>
#include <functional>

// One row of a table read straight from the database pages: the values of its fixed-size columns.
class EsePageRow {
public:
    // The bytes of a fixed-size column; empty when the column is NULL or the row predates it.
    QByteArrayView fixedValue(quint32 columnId) const;

private:
    friend class EsePageTable;
    const char *m_record = nullptr;
    qsizetype m_size = 0;
    const QList<qsizetype> *m_offsets = nullptr; // start of column id n's value, n from 1; one past the last
};

// Reads the rows of one table of an ESE database from its pages, in key order: from the table's root page down
// to its first leaf, then along the leaves. The database library reads each row by walking its tree from the
// top and costs some 70 microseconds a row; this costs well under one, which matters for tables of millions
// of rows. It handles the layout of pages up to 8 KiB (every usage database seen is of 4 KiB pages) and tables
// whose fixed-size columns are numbered without gaps; the caller reads other files through the library.
// The file must have passed EseFileCheck.
class EsePageTable {
public:
    struct FixedColumn {
        quint32 id = 0;
        quint32 type = 0; // the database library's column type
    };

    explicit EsePageTable(const QString &path);
    ~EsePageTable();
    EsePageTable(const EsePageTable &) = delete;
    EsePageTable &operator=(const EsePageTable &) = delete;

    // Whether the table can be read here: small pages, and every fixed-size column of the table (ids 1 to 127)
    // known with a fixed size.
    bool open(const QList<FixedColumn> &fixedColumns);

    // Calls visit for each row of the table with the given object identifier until it returns false. False,
    // with the reason, when the table's pages cannot be walked.
    bool forEachRow(quint32 objectId, const std::function<bool(const EsePageRow &)> &visit, QString &error) const;

private:
    // The page's bytes, valid until a page outside the same window is asked for: the file is mapped a window
    // at a time, so a large database does not stay resident as a whole.
    const char *page(quint32 number) const;
    quint32 firstLeaf(quint32 objectId, QString &error) const;

    mutable QFile m_file;
    mutable uchar *m_window = nullptr;
    mutable qint64 m_windowStart = 0;
    mutable qint64 m_windowSize = 0;
    qint64 m_size = 0;
    quint32 m_pageSize = 0;
    quint32 m_pageCount = 0;
    QList<qsizetype> m_offsets;
};
