#include "usageimport/EseFileCheck.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <vector>

namespace {

constexpr quint32 kSignature = 0x89abcdef;
constexpr int kSignatureOffset = 4;
constexpr int kFileTypeOffset = 12;
constexpr int kFormatRevisionOffset = 232;
constexpr int kPageSizeOffset = 236;
// From this revision on, pages carry the checksum that folds in the page number.
constexpr quint32 kPageNumberChecksumRevision = 0x11;
// The small-page layout (40-byte page header, 13-bit tag fields) is used up to 8 KiB pages.
constexpr quint32 kLargestSmallPage = 8192;
constexpr int kPageHeaderSize = 40;
constexpr int kPreviousPageOffset = 16;
constexpr int kNextPageOffset = 20;
constexpr int kTagCountOffset = 34;
constexpr int kPageFlagsOffset = 36;
constexpr quint32 kLeafPageFlag = 0x2;
constexpr quint32 kEmptyPageFlag = 0x8;
constexpr quint16 kDefunctTagFlag = 0x2;

quint32 read32(const char *data, int offset)
{
    return qFromLittleEndian<quint32>(data + offset);
}

quint16 read16(const char *data, int offset)
{
    return qFromLittleEndian<quint16>(data + offset);
}

quint32 xorOfWords(const char *data, int from, int to)
{
    quint32 value = 0;
    for (int offset = from; offset + 4 <= to; offset += 4) {
        value ^= read32(data, offset);
    }
    return value;
}

bool isBlank(const QByteArray &page)
{
    return std::all_of(page.cbegin(), page.cend(), [](char byte) { return byte == 0; });
}

bool validHeader(const QByteArray &header)
{
    return read32(header.constData(), kSignatureOffset) == kSignature &&
           read32(header.constData(), 0) == (xorOfWords(header.constData(), 4, int(header.size())) ^ kSignature);
}

bool knownPageSize(quint32 size)
{
    return size == 2048 || size == 4096 || size == 8192 || size == 16384 || size == 32768;
}

// Page numbers a written small-layout page links to: its neighbours, and each child of a branch page (the last
// four bytes of every live entry).
void collectLinks(const QByteArray &page, std::vector<quint32> &links)
{
    const char *data = page.constData();
    const int size = int(page.size());
    links.push_back(read32(data, kPreviousPageOffset));
    links.push_back(read32(data, kNextPageOffset));
    const quint32 flags = read32(data, kPageFlagsOffset);
    if ((flags & kLeafPageFlag) || (flags & kEmptyPageFlag)) {
        return;
    }
    const int tags = read16(data, kTagCountOffset);
    // Tag 0 is the page's own header; the entries follow. Tags sit at the page's end, four bytes each.
    for (int tag = 1; tag < tags && 4 * (tag + 1) <= size - kPageHeaderSize; ++tag) {
        const int tagOffset = size - 4 * (tag + 1);
        const int entrySize = read16(data, tagOffset) & 0x1fff;
        const quint16 offsetField = read16(data, tagOffset + 2);
        const int entryOffset = kPageHeaderSize + (offsetField & 0x1fff);
        if (((offsetField >> 13) & kDefunctTagFlag) || entrySize < 4 || entryOffset + entrySize > size) {
            continue;
        }
        links.push_back(read32(data, entryOffset + entrySize - 4));
    }
}

} // namespace

QString EseFileCheck::problemWith(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("cannot be opened");
    }
    // The header page is at least 2 KiB; its shadow copy follows it.
    QByteArray header = file.read(2048);
    if (header.size() < kPageSizeOffset + 4 || read32(header.constData(), kSignatureOffset) != kSignature) {
        return QStringLiteral("is not an ESE database");
    }
    const quint32 pageSize = read32(header.constData(), kPageSizeOffset);
    if (!knownPageSize(pageSize) || read32(header.constData(), kFileTypeOffset) != 0) {
        return QStringLiteral("is not an ESE database");
    }
    const qint64 fileSize = file.size();
    if (fileSize % pageSize != 0 || fileSize < 3 * qint64(pageSize)) {
        return QStringLiteral("is truncated (%1 bytes are not whole %2-byte pages)").arg(fileSize).arg(pageSize);
    }
    file.seek(0);
    header = file.read(pageSize);
    const QByteArray shadow = file.read(pageSize);
    if (!validHeader(header) && !validHeader(shadow)) {
        return QStringLiteral("has a damaged header");
    }
    // Every system usage database is of a revision with numbered checksums; older files are only link-checked.
    const bool checksums = pageSize <= kLargestSmallPage &&
                           read32(header.constData(), kFormatRevisionOffset) >= kPageNumberChecksumRevision;

    // Database pages are numbered from 1, after the two header pages.
    const quint32 pageCount = quint32(fileSize / pageSize) - 2;
    std::vector<bool> written(pageCount + 1, false);
    std::vector<quint32> links;
    QByteArray page(qsizetype(pageSize), '\0');
    for (quint32 number = 1; number <= pageCount; ++number) {
        if (file.read(page.data(), pageSize) != qint64(pageSize)) {
            return QStringLiteral("cannot be read to its end");
        }
        if (isBlank(page)) {
            continue; // never written
        }
        written[number] = true;
        if (pageSize > kLargestSmallPage) {
            continue;
        }
        if (checksums && read32(page.constData(), 0) != (xorOfWords(page.constData(), 8, int(pageSize)) ^ number)) {
            return QStringLiteral("is damaged (page %1 fails its checksum)").arg(number);
        }
        collectLinks(page, links);
    }
    for (const quint32 link : links) {
        if (link != 0 && (link > pageCount || !written[link])) {
            return QStringLiteral("is truncated or damaged (page %1 is missing)").arg(link);
        }
    }
    return {};
}
