/*
 * Validates an ESE database file in one sequential pass. The header's signature, page size and
 * file type are checked first, then that the length is whole pages, then that the header or its
 * shadow copy passes its checksum. Each database page is then read once: all-zero pages count as
 * unwritten, while others have their checksum tested when the format revision carries one, and
 * their neighbour and child links gathered. Only after the pass must every gathered link name a
 * written page inside the file. The first problem found is returned as text.
 */
#include "usageimport/EseFileCheck.h"

#include "usageimport/EsePageLayout.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <vector>

namespace {

constexpr quint32 kSignature = 0x89abcdef;
constexpr int kSignatureOffset = 4;
constexpr int kFileTypeOffset = 12;
constexpr int kFormatRevisionOffset = 232;
// From this revision on, pages carry the checksum that folds in the page number.
constexpr quint32 kPageNumberChecksumRevision = 0x11;
using EsePageLayout::read32;

// XORs the little-endian 32-bit words from `from` up to `to`; a trailing partial word is ignored.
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
    // The first word must equal the XOR of every later word, XORed with the signature.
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
    using namespace EsePageLayout;
    const char *data = page.constData();
    // Neighbours are stored even when zero; zero links are skipped in the final check.
    links.push_back(read32(data, kPreviousPageOffset));
    links.push_back(read32(data, kNextPageOffset));
    const quint32 flags = read32(data, kFlagsOffset);
    // Leaf and empty pages have no children.
    if ((flags & kLeafFlag) || (flags & kEmptyFlag)) {
        return;
    }
    forEachEntry(data, int(page.size()), [&](const char *entry, int size, quint16) {
        if (size >= 4) {
            links.push_back(childOfBranchEntry(entry, size));
        }
        return true;
    });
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
    // This first read only needs to reach the page size; the full header page is read again below.
    if (header.size() < EsePageLayout::kPageSizeInHeaderOffset + 4 ||
        read32(header.constData(), kSignatureOffset) != kSignature) {
        return QStringLiteral("is not an ESE database");
    }
    const quint32 pageSize = read32(header.constData(), EsePageLayout::kPageSizeInHeaderOffset);
    if (!knownPageSize(pageSize) || read32(header.constData(), kFileTypeOffset) != 0) {
        return QStringLiteral("is not an ESE database");
    }
    const qint64 fileSize = file.size();
    // With 4096-byte pages, a file of 12288 bytes passes and holds one database page, while 12000
    // bytes is rejected.
    if (fileSize % pageSize != 0 || fileSize < 3 * qint64(pageSize)) {
        return QStringLiteral("is truncated (%1 bytes are not whole %2-byte pages)").arg(fileSize).arg(pageSize);
    }
    // The header page may be larger than the 2048 bytes read so far.
    file.seek(0);
    header = file.read(pageSize);
    const QByteArray shadow = file.read(pageSize);
    // Either copy suffices.
    if (!validHeader(header) && !validHeader(shadow)) {
        return QStringLiteral("has a damaged header");
    }
    // Every system usage database is of a revision with numbered checksums; older files are only link-checked.
    const bool checksums = pageSize <= EsePageLayout::kLargestPage &&
                           read32(header.constData(), kFormatRevisionOffset) >= kPageNumberChecksumRevision;

    // Database pages are numbered from 1, after the two header pages.
    const quint32 pageCount = quint32(fileSize / pageSize) - 2;
    // Index 0 stays unused, so page numbers index it directly.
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
        // Larger pages are only marked written; their links are not followed.
        if (pageSize > EsePageLayout::kLargestPage) {
            continue;
        }
        // Folding in the number means a valid page found at the wrong place fails. For page 5, the
        // first word must be the XOR of the words from byte 8 on, XORed with 5.
        if (checksums && read32(page.constData(), 0) != (xorOfWords(page.constData(), 8, int(pageSize)) ^ number)) {
            return QStringLiteral("is damaged (page %1 fails its checksum)").arg(number);
        }
        collectLinks(page, links);
    }
    for (const quint32 link : links) {
        // A link past the last page or to a blank page shows that part of a tree is missing.
        if (link != 0 && (link > pageCount || !written[link])) {
            return QStringLiteral("is truncated or damaged (page %1 is missing)").arg(link);
        }
    }
    return {};
}
