#include "usageimport/EvtxFileLog.h"

#include "platform/EventLogXml.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>
#include <libevtx.h>

namespace {

// Seconds between 1601-01-01 (Windows file times) and 1970-01-01.
constexpr qint64 kFileTimeEpochOffset = 11644473600;

QString fileOf(const QString &folder, const QString &channel)
{
    return QDir(folder).filePath(channel + QLatin1String(".evtx"));
}

QString errorText(libevtx_error_t *error)
{
    char text[512] = {};
    if (error) {
        libevtx_error_sprint(error, text, sizeof text);
    }
    return QString::fromLocal8Bit(text).section(QLatin1Char('\n'), 0, 0);
}

// Frees the error whatever the function did with it.
struct ErrorHolder {
    libevtx_error_t *error = nullptr;
    ~ErrorHolder() { clear(); }
    void clear() { libevtx_error_free(&error); }
};

// Closes and frees the file on every path.
class EvtxFile {
public:
    EvtxFile() { libevtx_file_initialize(&m_file, nullptr); }
    ~EvtxFile()
    {
        if (m_open) {
            libevtx_file_close(m_file, nullptr);
        }
        libevtx_file_free(&m_file, nullptr);
    }
    EvtxFile(const EvtxFile &) = delete;
    EvtxFile &operator=(const EvtxFile &) = delete;

    bool open(const QString &path, QString &error)
    {
        ErrorHolder holder;
        m_open = m_file &&
                 libevtx_file_open(m_file, QFile::encodeName(path).constData(), LIBEVTX_OPEN_READ, &holder.error) == 1;
        if (!m_open) {
            error = errorText(holder.error);
        }
        return m_open;
    }
    libevtx_file_t *get() const { return m_file; }

private:
    libevtx_file_t *m_file = nullptr;
    bool m_open = false;
};

// Frees a record on every path.
struct RecordHolder {
    libevtx_record_t *record = nullptr;
    ~RecordHolder() { libevtx_record_free(&record, nullptr); }
};

QString renderXml(libevtx_record_t *record)
{
    size_t size = 0;
    if (libevtx_record_get_utf8_xml_string_size(record, &size, nullptr) != 1 || size == 0) {
        return {};
    }
    QByteArray buffer(static_cast<qsizetype>(size), '\0');
    if (libevtx_record_get_utf8_xml_string(record, reinterpret_cast<uint8_t *>(buffer.data()), size, nullptr) != 1) {
        return {};
    }
    return QString::fromUtf8(buffer.constData());
}

} // namespace

EvtxFileLog::EvtxFileLog(const QString &folder) : m_folder(folder) {}

bool EvtxFileLog::folderHasLogs(const QString &folder)
{
    return QFileInfo(fileOf(folder, QStringLiteral("System"))).isFile() ||
           QFileInfo(fileOf(folder, QStringLiteral("Security"))).isFile();
}

QList<TimedEvent> EvtxFileLog::queryEventLog(const QString &channel, const QString &query)
{
    const QString path = fileOf(m_folder, channel);
    if (!QFileInfo(path).isFile()) {
        return {};
    }
    EvtxFile file;
    QString error;
    if (!file.open(path, error)) {
        qWarning().noquote() << "Event log estimate: cannot read" << path << ":" << error;
        return {};
    }
    const QList<int> wanted = EventLogXml::queriedEventIds(query);
    int count = 0;
    if (libevtx_file_get_number_of_records(file.get(), &count, nullptr) != 1) {
        count = 0;
    }
    QList<TimedEvent> events;
    for (int index = 0; index < count; ++index) {
        RecordHolder holder;
        // A damaged record is left out, as the system's own reader leaves it out.
        if (libevtx_file_get_record_by_index(file.get(), index, &holder.record, nullptr) != 1) {
            continue;
        }
        uint64_t written = 0;
        if (libevtx_record_get_written_time(holder.record, &written, nullptr) == 1 && written > 0) {
            const qint64 seconds = static_cast<qint64>(written / 10000000) - kFileTimeEpochOffset;
            m_lastRecord = m_lastRecord ? std::max(*m_lastRecord, seconds) : seconds;
        }
        uint32_t id = 0;
        if (libevtx_record_get_event_identifier(holder.record, &id, nullptr) != 1 ||
            !wanted.contains(static_cast<int>(id))) {
            continue;
        }
        if (const auto event = EventLogXml::parseEvent(renderXml(holder.record))) {
            events.append(*event);
        }
    }
    return events;
}
