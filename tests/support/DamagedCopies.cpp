/*
 * Builds damaged byte copies of a database file for import tests. The file is read into memory, a
 * damaged copy is made, and the result is written back. One copy overwrites the middle with a
 * fixed byte, one truncates, and one changes text and then repairs the page checksums so that only
 * the content differs.
 */
#include "DamagedCopies.h"

#include <QFile>
#include <QSet>
#include <QtEndian>

namespace DamagedCopies {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array rather than an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as failure, so a partially written copy is never reported as written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray overwrittenInTheMiddle(QByteArray bytes, int length)
{
    // The pattern is centred: for 1000 bytes and length 10, start is 495 and bytes 495 to 504
    // become 0xa5. The loop also stops at the end of the array.
    const qsizetype start = bytes.size() / 2 - length / 2;
    for (qsizetype i = start; i < start + length && i < bytes.size(); ++i) {
        bytes[i] = char(0xa5);
    }
    return bytes;
}

QByteArray truncated(const QByteArray &bytes, qsizetype keep)
{
    return bytes.left(keep);
}

QByteArray withTextReplaced(QByteArray bytes, const QByteArray &from, const QByteArray &to)
{
    constexpr qsizetype pageSize = 4096;
    QSet<qsizetype> pages;
    // Each search resumes one byte after the last match. `to.size()` bytes are overwritten in
    // place, so the file length and every page offset stay unchanged. Each page that holds a match
    // is noted once.
    for (qsizetype at = bytes.indexOf(from); at >= 0; at = bytes.indexOf(from, at + 1)) {
        bytes.replace(at, to.size(), to);
        pages.insert(at / pageSize);
    }
    // Database page n sits after the two header pages; its first word is the XOR of the words from byte 8 on,
    // with the page number folded in.
    for (const qsizetype filePage : pages) {
        char *page = bytes.data() + filePage * pageSize;
        // The seed is the file page index minus one (3 gives 2). The words from offset 8 to the
        // end of the page are XORed into it, and the result is stored little-endian in the page's
        // first four bytes.
        quint32 checksum = quint32(filePage - 1);
        for (qsizetype offset = 8; offset < pageSize; offset += 4) {
            checksum ^= qFromLittleEndian<quint32>(page + offset);
        }
        qToLittleEndian(checksum, page);
    }
    return bytes;
}

} // namespace DamagedCopies
