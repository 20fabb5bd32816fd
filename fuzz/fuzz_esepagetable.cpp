// The page reader alone: the input is the database's pages (4 KiB each, after two header pages the harness
// writes), read as the table of the first page's object with fixed-size columns of every size the reader knows.
#include "FuzzSupport.h"
#include "usageimport/EsePageTable.h"

#include <QtEndian>
#include <cstring>
#include <libesedb.h>

namespace {

constexpr int kPageSize = 4096;

QByteArray databaseOf(const QByteArray &pages)
{
    QByteArray file(2 * kPageSize, '\0');
    qToLittleEndian<quint32>(0x89abcdef, file.data() + 4);
    qToLittleEndian<quint32>(kPageSize, file.data() + 236);
    std::memcpy(file.data() + kPageSize, file.constData(), kPageSize);
    QByteArray body = pages.left(64 * kPageSize);
    body.append(QByteArray((kPageSize - body.size() % kPageSize) % kPageSize, '\0'));
    if (body.isEmpty()) {
        body = QByteArray(kPageSize, '\0');
    }
    return file + body;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    const QByteArray pages = FuzzSupport::bytes(data, size);
    const QString path = FuzzSupport::writeScratchFile(QStringLiteral("pages.dat"), databaseOf(pages));
    if (path.isEmpty()) {
        return 0;
    }
    const QList<EsePageTable::FixedColumn> columns{{1, LIBESEDB_COLUMN_TYPE_INTEGER_32BIT_SIGNED},
                                                   {2, LIBESEDB_COLUMN_TYPE_DATE_TIME},
                                                   {3, LIBESEDB_COLUMN_TYPE_INTEGER_8BIT_UNSIGNED},
                                                   {4, LIBESEDB_COLUMN_TYPE_INTEGER_16BIT_SIGNED},
                                                   {5, LIBESEDB_COLUMN_TYPE_GUID},
                                                   {6, LIBESEDB_COLUMN_TYPE_INTEGER_64BIT_SIGNED}};
    EsePageTable table(path);
    if (!table.open(columns)) {
        return 0;
    }
    const quint32 objectId = pages.size() >= 28 ? qFromLittleEndian<quint32>(pages.constData() + 24) : 0;
    quint64 sum = 0;
    QString error;
    table.forEachRow(
        objectId,
        [&](const EsePageRow &row) {
            for (quint32 id = 0; id <= 7; ++id) {
                for (const char byte : row.fixedValue(id)) {
                    sum += quint8(byte);
                }
            }
            return true;
        },
        error);
    // Every value was read: keep the sum so that the reads are not optimised away.
    static volatile quint64 sink = 0;
    sink = sink + sum;
    return 0;
}
