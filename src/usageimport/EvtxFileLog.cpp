/*
 * Reads a folder's exported System or Security event log through libevtx and returns its matching
 * events. queryEventLog finds the channel's file and runs readRecords in a capped child process.
 * The child walks every record, keeps the latest written time and renders the XML of records whose
 * identifier the query names. It then serializes an open error, that time and the XML list, and
 * the parent reads them back in that same order. The parent keeps the latest record time across
 * channels in m_lastRecord and parses each XML into a TimedEvent.
 */
#include "usageimport/EvtxFileLog.h"

#include "platform/EventLogXml.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QtDebug>
#include <libevtx.h>

namespace {

// Seconds between 1601-01-01 (Windows file times) and 1970-01-01.
constexpr qint64 kFileTimeEpochOffset = 11644473600;

// The channel name picks the file, so "System" becomes "<folder>/System.evtx".
QString fileOf(const QString &folder, const QString &channel)
{
    return QDir(folder).filePath(channel + QLatin1String(".evtx"));
}

// The buffer starts zeroed, so a null error gives an empty string; only the message's first line
// is kept.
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
    // Takes the pointer's address so the library can free it; the destructor runs this on every
    // return path.
    void clear() { libevtx_error_free(&error); }
};

// Closes and frees the file on every path.
class EvtxFile {
public:
    // If initialization fails, m_file stays null, and open refuses it.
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

    bool open(const QByteArray &path, QString &error)
    {
        ErrorHolder holder;
        // Succeeds only when the handle exists and the library reports 1; only then does the
        // destructor close the file.
        m_open = m_file && libevtx_file_open(m_file, path.constData(), LIBEVTX_OPEN_READ, &holder.error) == 1;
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

QByteArray renderXml(libevtx_record_t *record)
{
    size_t size = 0;
    // A failed size query or a zero size yields an empty array, which the caller still appends and
    // parsing later drops.
    if (libevtx_record_get_utf8_xml_string_size(record, &size, nullptr) != 1 || size == 0) {
        return {};
    }
    QByteArray buffer(static_cast<qsizetype>(size), '\0');
    if (libevtx_record_get_utf8_xml_string(record, reinterpret_cast<uint8_t *>(buffer.data()), size, nullptr) != 1) {
        return {};
    }
    // The string's own end, not the buffer's.
    buffer.truncate(static_cast<qsizetype>(qstrnlen(buffer.constData(), static_cast<size_t>(buffer.size()))));
    return buffer;
}

} // namespace

EvtxFileLog::EvtxFileLog(const QString &folder) : m_folder(folder) {}

bool EvtxFileLog::folderHasLogs(const QString &folder)
{
    return QFileInfo(fileOf(folder, QStringLiteral("System"))).isFile() ||
           QFileInfo(fileOf(folder, QStringLiteral("Security"))).isFile();
}

void EvtxFileLog::setLimits(const ChildProcessCall::Limits &limits)
{
    m_limits = limits;
}

QList<TimedEvent> EvtxFileLog::queryEventLog(const QString &channel, const QString &query)
{
    const QString path = fileOf(m_folder, channel);
    if (!QFileInfo(path).isFile()) {
        return {};
    }
    const QList<int> wanted = EventLogXml::queriedEventIds(query);
    // The path goes in the system's separators: on Windows the library takes "C:/..." for a relative path.
    // libevtx trusts the sizes a file states: a damaged log can make it allocate gigabytes. It reads in a child
    // process whose memory and time are capped; the XML it renders is parsed here.
    const ChildProcessCall::Result call = ChildProcessCall::run(
        [&path, &wanted] { return readRecords(QFile::encodeName(QDir::toNativeSeparators(path)), wanted); }, m_limits);
    // Fields are read in exactly the order readRecords writes them; changing one side without the
    // other corrupts the stream.
    QDataStream stream(call.output);
    QByteArray openError;
    bool hasLast = false;
    qint64 last = 0;
    QList<QByteArray> xmls;
    stream >> openError >> hasLast >> last >> xmls;
    // A child that did not finish, or output too short for all four fields, gives no events and a
    // warning.
    if (!call.finished || stream.status() != QDataStream::Ok) {
        qWarning().noquote() << "Event log estimate: cannot read" << path << ":"
                             << (call.finished ? QStringLiteral("the reader's output is damaged") : call.failure);
        return {};
    }
    if (!openError.isEmpty()) {
        qWarning().noquote() << "Event log estimate: cannot read" << path << ":" << QString::fromUtf8(openError);
        return {};
    }
    // Keeps the latest time over every channel queried. For example, System ending at 1000 and
    // Security at 1200 leave 1200.
    if (hasLast) {
        m_lastRecord = m_lastRecord ? std::max(*m_lastRecord, last) : last;
    }
    QList<TimedEvent> events;
    // Records whose XML does not parse into an event are skipped.
    for (const QByteArray &xml : std::as_const(xmls)) {
        if (const auto event = EventLogXml::parseEvent(QString::fromUtf8(xml))) {
            events.append(*event);
        }
    }
    return events;
}

QByteArray EvtxFileLog::readRecords(const QByteArray &path, const QList<int> &wanted)
{
    QByteArray openError;
    bool hasLast = false;
    qint64 last = 0;
    QList<QByteArray> xmls;
    EvtxFile file;
    QString error;
    if (file.open(path, error)) {
        int count = 0;
        // A count that cannot be read is treated as no records, so the file yields nothing but no
        // error either.
        if (libevtx_file_get_number_of_records(file.get(), &count, nullptr) != 1) {
            count = 0;
        }
        for (int index = 0; index < count; ++index) {
            RecordHolder holder;
            // A damaged record is left out, as the system's own reader leaves it out.
            if (libevtx_file_get_record_by_index(file.get(), index, &holder.record, nullptr) != 1) {
                continue;
            }
            uint64_t written = 0;
            if (libevtx_record_get_written_time(holder.record, &written, nullptr) == 1 && written > 0) {
                // Ticks become whole Unix seconds. For example, 116444736000000000 / 10000000 =
                // 11644473600, minus the offset, gives 0.
                const qint64 seconds = static_cast<qint64>(written / 10000000) - kFileTimeEpochOffset;
                // Tracked for every record before the identifier filter, so endOfLog reflects the
                // whole file.
                last = hasLast ? std::max(last, seconds) : seconds;
                hasLast = true;
            }
            uint32_t id = 0;
            if (libevtx_record_get_event_identifier(holder.record, &id, nullptr) != 1 ||
                !wanted.contains(static_cast<int>(id))) {
                continue;
            }
            xmls.append(renderXml(holder.record));
        }
    } else {
        // An empty library message is replaced, so the parent's isEmpty check still sees the
        // failure.
        openError = error.isEmpty() ? QByteArrayLiteral("not an event log") : error.toUtf8();
    }
    QByteArray output;
    QDataStream stream(&output, QIODevice::WriteOnly);
    // Must match the read order in queryEventLog.
    stream << openError << hasLast << last << xmls;
    return output;
}
