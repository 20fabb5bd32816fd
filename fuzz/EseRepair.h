#pragma once

#include <QByteArray>
#include <QtEndian>

// Brings the checksums of a mutated ESE database up to date (the header's and, from the revision that numbers them,
// every written page's of 8 KiB or less), so that a mutation reaches the readers behind the whole-file check
// instead of failing it at the first changed byte. Files that are not whole pages stay as they are.
namespace EseRepair {

inline quint32 read32(const QByteArray &bytes, qsizetype offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

inline void write32(QByteArray &bytes, qsizetype offset, quint32 value)
{
    qToLittleEndian<quint32>(value, bytes.data() + offset);
}

inline quint32 xorOfWords(const QByteArray &bytes, qsizetype from, qsizetype to)
{
    quint32 value = 0;
    for (qsizetype offset = from; offset + 4 <= to; offset += 4) {
        value ^= read32(bytes, offset);
    }
    return value;
}

inline QByteArray repaired(QByteArray bytes)
{
    constexpr quint32 kSignature = 0x89abcdef;
    if (bytes.size() < 2048 || read32(bytes, 4) != kSignature) {
        return bytes;
    }
    const quint32 pageSize = read32(bytes, 236);
    if (pageSize < 2048 || pageSize > 8192 || (pageSize & (pageSize - 1)) != 0 || bytes.size() % pageSize != 0 ||
        bytes.size() < 3 * qsizetype(pageSize)) {
        return bytes;
    }
    write32(bytes, 0, xorOfWords(bytes, 4, pageSize) ^ kSignature);
    const bool numbered = read32(bytes, 232) >= 0x11;
    const qsizetype pages = bytes.size() / pageSize - 2;
    for (qsizetype number = 1; numbered && number <= pages; ++number) {
        const qsizetype start = (number + 1) * pageSize;
        bool blank = true;
        for (qsizetype i = start; i < start + pageSize && blank; ++i) {
            blank = bytes.at(i) == 0;
        }
        if (!blank) {
            write32(bytes, start, xorOfWords(bytes, start + 8, start + pageSize) ^ quint32(number));
        }
    }
    return bytes;
}

} // namespace EseRepair
