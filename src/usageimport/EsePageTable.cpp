#include "usageimport/EsePageTable.h"

#include "usageimport/EsePageLayout.h"

#include <QtEndian>
#include <libesedb.h>

namespace {

constexpr quint32 kLastFixedColumnId = 127;
// Offsets of the record header: last fixed column id, last variable column id, offset of the variable part.
constexpr int kRecordHeaderSize = 4;
constexpr int kDeepestTree = 16;
constexpr qint64 kWindowBytes = 16 * 1024 * 1024;

using namespace EsePageLayout;

int fixedSize(quint32 type)
{
    switch (type) {
    case LIBESEDB_COLUMN_TYPE_BOOLEAN:
    case LIBESEDB_COLUMN_TYPE_INTEGER_8BIT_UNSIGNED:
        return 1;
    case LIBESEDB_COLUMN_TYPE_INTEGER_16BIT_SIGNED:
    case LIBESEDB_COLUMN_TYPE_INTEGER_16BIT_UNSIGNED:
        return 2;
    case LIBESEDB_COLUMN_TYPE_INTEGER_32BIT_SIGNED:
    case LIBESEDB_COLUMN_TYPE_INTEGER_32BIT_UNSIGNED:
    case LIBESEDB_COLUMN_TYPE_FLOAT_32BIT:
        return 4;
    case LIBESEDB_COLUMN_TYPE_CURRENCY:
    case LIBESEDB_COLUMN_TYPE_DOUBLE_64BIT:
    case LIBESEDB_COLUMN_TYPE_DATE_TIME:
    case LIBESEDB_COLUMN_TYPE_INTEGER_64BIT_SIGNED:
        return 8;
    case LIBESEDB_COLUMN_TYPE_GUID:
        return 16;
    default:
        return -1;
    }
}

// The data after an entry's key: a row in a leaf page of a table. Empty when the key runs past the entry.
QByteArrayView afterKey(const char *entry, int size, quint16 tagFlags)
{
    int position = (tagFlags & kCommonKeyTagFlag) ? 2 : 0; // the size of the key prefix shared with the page
    if (position + 2 > size) {
        return {};
    }
    position += 2 + read16(entry, position); // the entry's own key
    if (position > size) {
        return {};
    }
    return QByteArrayView(entry + position, size - position);
}

} // namespace

QByteArrayView EsePageRow::fixedValue(quint32 columnId) const
{
    if (m_size < kRecordHeaderSize || columnId == 0) {
        return {};
    }
    const quint32 lastFixed = quint8(m_record[0]);
    if (columnId > lastFixed || lastFixed >= quint32(m_offsets->size())) {
        return {};
    }
    // A bit per fixed column follows the fixed values; a set bit marks the column NULL.
    const qsizetype bitmap = m_offsets->at(lastFixed);
    if (bitmap + qsizetype((lastFixed + 7) / 8) > m_size) {
        return {};
    }
    if ((quint8(m_record[bitmap + (columnId - 1) / 8]) >> ((columnId - 1) % 8)) & 1) {
        return {};
    }
    const qsizetype start = m_offsets->at(columnId - 1);
    const qsizetype end = m_offsets->at(columnId);
    return QByteArrayView(m_record + start, end - start);
}

EsePageTable::EsePageTable(const QString &path) : m_file(path) {}

EsePageTable::~EsePageTable()
{
    if (m_window) {
        m_file.unmap(m_window);
    }
}

bool EsePageTable::open(const QList<FixedColumn> &fixedColumns)
{
    if (m_pageCount == 0) {
        if (!m_file.open(QIODevice::ReadOnly)) {
            return false;
        }
        m_size = m_file.size();
        char header[EsePageLayout::kPageSizeInHeaderOffset + 4] = {};
        if (m_file.read(header, sizeof header) != qint64(sizeof header)) {
            return false;
        }
        m_pageSize = read32(header, EsePageLayout::kPageSizeInHeaderOffset);
        if (m_pageSize < 2048 || m_pageSize > kLargestPage || m_size % m_pageSize != 0 || m_size / m_pageSize < 3) {
            return false;
        }
        m_pageCount = quint32(m_size / m_pageSize) - 2;
    }
    // Offsets of the fixed values: they follow the record header in column id order, each of its type's size.
    QList<int> sizes(kLastFixedColumnId + 1, -1);
    quint32 lastId = 0;
    for (const FixedColumn &column : fixedColumns) {
        if (column.id >= 1 && column.id <= kLastFixedColumnId) {
            sizes[column.id] = fixedSize(column.type);
            lastId = std::max(lastId, column.id);
        }
    }
    m_offsets = {kRecordHeaderSize};
    for (quint32 id = 1; id <= lastId; ++id) {
        if (sizes.at(id) < 0) {
            return false; // a gap or an unknown type: the layout cannot be worked out
        }
        m_offsets.append(m_offsets.last() + sizes.at(id));
    }
    return true;
}

const char *EsePageTable::page(quint32 number) const
{
    if (number == 0 || number > m_pageCount) {
        return nullptr;
    }
    const qint64 offset = qint64(number + 1) * m_pageSize;
    if (!m_window || offset < m_windowStart || offset + m_pageSize > m_windowStart + m_windowSize) {
        if (m_window) {
            m_file.unmap(m_window);
        }
        m_windowStart = offset - offset % kWindowBytes;
        m_windowSize = std::min(kWindowBytes, m_size - m_windowStart);
        m_window = m_file.map(m_windowStart, m_windowSize);
        if (!m_window) {
            return nullptr;
        }
    }
    return reinterpret_cast<const char *>(m_window) + (offset - m_windowStart);
}

quint32 EsePageTable::firstLeaf(quint32 objectId, QString &error) const
{
    // The table's root: the one root page of its object that is neither an index, a long-value or a space tree.
    quint32 root = 0;
    for (quint32 number = 1; number <= m_pageCount && root == 0; ++number) {
        const char *candidate = page(number);
        if (!candidate) {
            break;
        }
        const quint32 flags = read32(candidate, kFlagsOffset);
        if (read32(candidate, kObjectIdOffset) == objectId && (flags & kRootFlag) &&
            !(flags & (kSpaceTreeFlag | kIndexFlag | kLongValueFlag | kEmptyFlag))) {
            root = number;
        }
    }
    if (root == 0) {
        error = QStringLiteral("the table's root page is missing");
        return 0;
    }
    quint32 current = root;
    for (int depth = 0; depth < kDeepestTree; ++depth) {
        const char *data = page(current);
        if (!data) {
            break;
        }
        if (read32(data, kFlagsOffset) & kLeafFlag) {
            return current;
        }
        // A branch page: each entry ends with the number of its child page; the first leads to the first leaf.
        quint32 child = 0;
        forEachEntry(data, int(m_pageSize), [&](const char *entry, int size, quint16) {
            child = childOfBranchEntry(entry, size);
            return child == 0;
        });
        current = child;
    }
    error = QStringLiteral("the table's tree cannot be walked");
    return 0;
}

bool EsePageTable::forEachRow(quint32 objectId, const std::function<bool(const EsePageRow &)> &visit,
                              QString &error) const
{
    quint32 number = firstLeaf(objectId, error);
    if (number == 0) {
        return false;
    }
    EsePageRow row;
    row.m_offsets = &m_offsets;
    bool going = true;
    // The leaves are chained; a chain longer than the file has pages would be a loop.
    for (quint32 visited = 0; number != 0 && going; ++visited) {
        const char *data = page(number);
        if (!data || visited > m_pageCount || read32(data, kObjectIdOffset) != objectId) {
            error = QStringLiteral("the table's leaf pages are broken at page %1").arg(number);
            return false;
        }
        forEachEntry(data, int(m_pageSize), [&](const char *entry, int size, quint16 tagFlags) {
            const QByteArrayView record = afterKey(entry, size, tagFlags);
            if (record.isNull()) {
                return true;
            }
            row.m_record = record.data();
            row.m_size = record.size();
            going = visit(row);
            return going;
        });
        number = read32(data, kNextPageOffset);
    }
    return true;
}
