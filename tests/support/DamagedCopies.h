#pragma once

#include <QByteArray>
#include <QString>

// Copies of a database file with the kinds of damage a copy can suffer, for tests of the usage import.
namespace DamagedCopies {

QByteArray readAll(const QString &path);
bool writeAll(const QString &path, const QByteArray &bytes);

// Overwrites length bytes from the middle of the file with a fixed pattern.
QByteArray overwrittenInTheMiddle(QByteArray bytes, int length);
// Keeps the first part of the file.
QByteArray truncated(const QByteArray &bytes, qsizetype keep);
// Replaces every occurrence of a text and brings the checksums of the 4 KiB database pages it touched up to
// date, so the result is a valid database in which the text reads differently.
QByteArray withTextReplaced(QByteArray bytes, const QByteArray &from, const QByteArray &to);

} // namespace DamagedCopies
