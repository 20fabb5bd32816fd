#include "platform/linux/LinuxJournalEventLog.h"

#include "platform/EventLogXml.h"

#include <QByteArray>
#include <algorithm>
#include <systemd/sd-id128.h>
#include <systemd/sd-journal.h>
#include <systemd/sd-messages.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kUnlock = 4801;
constexpr int kLock = 4800;
constexpr int kStartup = 6005;
constexpr int kShutdown = 6006;
constexpr int kSleep = 42;
constexpr int kResume = 107;

// Closes the journal on every path out of the query.
class Journal {
public:
    explicit Journal(const QStringList &files)
    {
        if (files.isEmpty()) {
            m_ok = sd_journal_open(&m_journal, SD_JOURNAL_LOCAL_ONLY) >= 0;
            return;
        }
        std::vector<QByteArray> paths;
        for (const QString &file : files) {
            paths.push_back(file.toLocal8Bit());
        }
        std::vector<const char *> pointers;
        for (const QByteArray &path : paths) {
            pointers.push_back(path.constData());
        }
        pointers.push_back(nullptr);
        m_ok = sd_journal_open_files(&m_journal, pointers.data(), 0) >= 0;
    }
    ~Journal()
    {
        if (m_journal) {
            sd_journal_close(m_journal);
        }
    }
    Journal(const Journal &) = delete;
    Journal &operator=(const Journal &) = delete;

    bool isOpen() const { return m_ok && m_journal; }
    sd_journal *get() const { return m_journal; }

    // The current entry's time in whole seconds, when it has one.
    std::optional<qint64> entryTime() const
    {
        uint64_t usec = 0;
        if (sd_journal_get_realtime_usec(m_journal, &usec) < 0) {
            return std::nullopt;
        }
        return static_cast<qint64>(usec / 1000000);
    }

    // The value of a field of the current entry ("" when absent).
    QByteArray field(const char *name) const
    {
        const void *data = nullptr;
        size_t length = 0;
        if (sd_journal_get_data(m_journal, name, &data, &length) < 0) {
            return {};
        }
        const QByteArray entry(static_cast<const char *>(data), static_cast<qsizetype>(length));
        const qsizetype equals = entry.indexOf('=');
        return equals < 0 ? QByteArray() : entry.mid(equals + 1);
    }

    bool addMatch(const QByteArray &match) { return sd_journal_add_match(m_journal, match.constData(), 0) >= 0; }

private:
    sd_journal *m_journal = nullptr;
    bool m_ok = false;
};

// Start-up at each boot's first entry, shutdown at its last; the running boot has not shut down.
void appendBoots(Journal &journal, bool starts, bool ends, QList<TimedEvent> &events)
{
    std::vector<QByteArray> boots;
    if (sd_journal_query_unique(journal.get(), "_BOOT_ID") < 0) {
        return;
    }
    const void *data = nullptr;
    size_t length = 0;
    SD_JOURNAL_FOREACH_UNIQUE(journal.get(), data, length)
    {
        boots.emplace_back(static_cast<const char *>(data), static_cast<qsizetype>(length));
    }
    sd_id128_t current;
    char currentText[SD_ID128_STRING_MAX] = {};
    if (sd_id128_get_boot(&current) >= 0) {
        sd_id128_to_string(current, currentText);
    }
    const QByteArray currentBoot = QByteArray("_BOOT_ID=") + QByteArray(currentText);

    for (const QByteArray &boot : boots) {
        sd_journal_flush_matches(journal.get());
        if (!journal.addMatch(boot)) {
            continue;
        }
        if (starts && sd_journal_seek_head(journal.get()) >= 0 && sd_journal_next(journal.get()) > 0) {
            if (const auto time = journal.entryTime()) {
                events.append({*time, kStartup});
            }
        }
        if (ends && boot != currentBoot && sd_journal_seek_tail(journal.get()) >= 0 &&
            sd_journal_previous(journal.get()) > 0) {
            if (const auto time = journal.entryTime()) {
                events.append({*time, kShutdown});
            }
        }
    }
    sd_journal_flush_matches(journal.get());
}

struct MessageRole {
    const char *messageId; // as the journal writes it, 32 hexadecimal digits
    int eventId;
};

// Entries with one of the given message identifiers, as the events they stand for, in journal order.
void appendMessages(Journal &journal, const std::vector<MessageRole> &roles, const QByteArray &userId,
                    QList<TimedEvent> &events)
{
    if (roles.empty()) {
        return;
    }
    sd_journal_flush_matches(journal.get());
    for (const MessageRole &role : roles) {
        journal.addMatch(QByteArray("MESSAGE_ID=") + role.messageId);
    }
    if (sd_journal_seek_head(journal.get()) < 0) {
        return;
    }
    while (sd_journal_next(journal.get()) > 0) {
        if (!userId.isEmpty()) {
            const QByteArray user = journal.field("USER_ID");
            if (!user.isEmpty() && user != userId) {
                continue;
            }
        }
        const QByteArray id = journal.field("MESSAGE_ID");
        const auto role =
            std::find_if(roles.begin(), roles.end(), [&](const MessageRole &r) { return id == r.messageId; });
        const auto time = journal.entryTime();
        if (role != roles.end() && time) {
            events.append({*time, role->eventId});
        }
    }
    sd_journal_flush_matches(journal.get());
}

} // namespace

QList<TimedEvent> LinuxJournalEventLog::queryEventLog(const QString &channel, const QString &query)
{
    const QList<int> wanted = EventLogXml::queriedEventIds(query);
    Journal journal(m_files);
    if (!journal.isOpen()) {
        return {};
    }
    QList<TimedEvent> events;
    std::vector<MessageRole> roles;
    if (channel == QLatin1String("System")) {
        appendBoots(journal, wanted.contains(kStartup), wanted.contains(kShutdown), events);
        if (wanted.contains(kSleep)) {
            roles.push_back({SD_MESSAGE_SLEEP_START_STR, kSleep});
        }
        if (wanted.contains(kResume)) {
            roles.push_back({SD_MESSAGE_SLEEP_STOP_STR, kResume});
        }
        appendMessages(journal, roles, QByteArray(), events);
    } else if (channel == QLatin1String("Security")) {
        if (wanted.contains(kUnlock)) {
            roles.push_back({SD_MESSAGE_SESSION_START_STR, kUnlock});
        }
        if (wanted.contains(kLock)) {
            roles.push_back({SD_MESSAGE_SESSION_STOP_STR, kLock});
        }
        appendMessages(journal, roles, QByteArray::number(static_cast<qulonglong>(getuid())), events);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const TimedEvent &a, const TimedEvent &b) { return a.time < b.time; });
    return events;
}

QString LinuxJournalEventLog::description() const
{
    return m_files.isEmpty() ? QStringLiteral("the systemd journal") : m_files.join(QLatin1String(", "));
}
