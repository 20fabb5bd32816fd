#pragma once

#include <QtEndian>

// The layout of ESE database pages of up to 8 KiB, as far as this program reads them: a 40-byte page header,
// then entries, and at the page's end one four-byte tag per entry (size and offset in 13 bits each, three flag
// bits above the offset). Tag 0 describes the page itself; the entries proper start at tag 1.
namespace EsePageLayout {

constexpr int kHeaderSize = 40;
constexpr int kPreviousPageOffset = 16;
constexpr int kNextPageOffset = 20;
constexpr int kObjectIdOffset = 24;
constexpr int kTagCountOffset = 34;
constexpr int kFlagsOffset = 36;
// Page flags.
constexpr quint32 kRootFlag = 0x1;
constexpr quint32 kLeafFlag = 0x2;
constexpr quint32 kEmptyFlag = 0x8;
constexpr quint32 kSpaceTreeFlag = 0x20;
constexpr quint32 kIndexFlag = 0x40;
constexpr quint32 kLongValueFlag = 0x80;
// Tag flags.
constexpr quint16 kDefunctTagFlag = 0x2;
constexpr quint16 kCommonKeyTagFlag = 0x4;
// Where the database header (the file's first page) gives the page size.
constexpr int kPageSizeInHeaderOffset = 236;
// The largest page this layout holds for.
constexpr quint32 kLargestPage = 8192;

inline quint32 read32(const char *data, int offset)
{
    return qFromLittleEndian<quint32>(data + offset);
}

inline quint16 read16(const char *data, int offset)
{
    return qFromLittleEndian<quint16>(data + offset);
}

// Calls visit(entry, size, tagFlags) for each live entry of the page (defunct ones and tags pointing outside
// the page are skipped) until it returns false.
template <typename Visit> void forEachEntry(const char *page, int pageSize, Visit visit)
{
    const int tags = read16(page, kTagCountOffset);
    for (int tag = 1; tag < tags; ++tag) {
        const int tagOffset = pageSize - 4 * (tag + 1);
        if (tagOffset < kHeaderSize) {
            return;
        }
        const int size = read16(page, tagOffset) & 0x1fff;
        const quint16 offsetField = read16(page, tagOffset + 2);
        const quint16 flags = offsetField >> 13;
        const int start = kHeaderSize + (offsetField & 0x1fff);
        if ((flags & kDefunctTagFlag) || start + size > pageSize) {
            continue;
        }
        if (!visit(page + start, size, flags)) {
            return;
        }
    }
}

// The number of the child page a branch page's entry points at: its last four bytes.
inline quint32 childOfBranchEntry(const char *entry, int size)
{
    return size >= 4 ? read32(entry, size - 4) : 0;
}

} // namespace EsePageLayout
