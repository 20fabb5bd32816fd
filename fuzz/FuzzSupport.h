#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

// What every harness shares: the one application object, a quiet log, a scratch folder and the input as bytes.
namespace FuzzSupport {

// Makes the QCoreApplication once (Qt's file, settings and time-zone code expect one) and silences Qt's log, whose
// warnings about hostile input would otherwise cost more than the parsing.
inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "glarewell-fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *application = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return new QCoreApplication(argc, argv);
    }();
    (void)application;
}

// A folder that lives as long as the process.
inline const QTemporaryDir &scratch()
{
    static const QTemporaryDir dir;
    return dir;
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// Writes the bytes to a file of the scratch folder and returns its path (empty when it cannot be written).
inline QString writeScratchFile(const QString &name, const QByteArray &content)
{
    const QString path = QDir(scratch().path()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
        return {};
    }
    return path;
}

// Splits the input at the first occurrence of the separator: the part before it, and the part after.
inline void split(const QByteArray &input, const QByteArray &separator, QByteArray &first, QByteArray &second)
{
    const qsizetype at = input.indexOf(separator);
    if (at < 0) {
        first = input;
        second.clear();
        return;
    }
    first = input.left(at);
    second = input.mid(at + separator.size());
}

} // namespace FuzzSupport
