#include "platform/linux/LinuxJournalEventLog.h"

#include "platform/EventLogXml.h"

#include <QByteArray>
#include <QDateTime>
#include <algorithm>
#include <map>
#include <optional>
#include <pwd.h>
#include <systemd/sd-id128.h>
#include <systemd/sd-journal.h>
#include <systemd/sd-messages.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kUnlock = 4801;
constexpr int kLock = 4800;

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

// How long the user's own programs may stay silent before the person is taken to have left the screen.
constexpr qint64 kAwayGapSeconds = 30 * 60;
// How far back the user's entries are read: the estimate covers 90 days, and a period may begin a day earlier.
constexpr qint64 kLookBackSeconds = 91 * 86400;

// What one entry says about a person at the screen.
enum class Mark { Start, Activity, End };

struct Marked {
    qint64 time;
    Mark mark;
};

using BootMarks = std::map<QByteArray, std::vector<Marked>>;

QByteArray currentBootId()
{
    sd_id128_t current;
    char text[SD_ID128_STRING_MAX] = {};
    if (sd_id128_get_boot(&current) >= 0) {
        sd_id128_to_string(current, text);
    }
    return QByteArray(text);
}

// A start at each boot's first entry and, unless it is the boot still running, an end at its last.
void markBoots(Journal &journal, const QByteArray &currentBoot, BootMarks &marks)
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
    for (const QByteArray &boot : boots) {
        sd_journal_flush_matches(journal.get());
        if (!journal.addMatch(boot)) {
            continue;
        }
        const QByteArray id = boot.mid(boot.indexOf('=') + 1);
        if (sd_journal_seek_head(journal.get()) >= 0 && sd_journal_next(journal.get()) > 0) {
            if (const auto time = journal.entryTime()) {
                marks[id].push_back({*time, Mark::Start});
            }
        }
        if (id != currentBoot && sd_journal_seek_tail(journal.get()) >= 0 && sd_journal_previous(journal.get()) > 0) {
            if (const auto time = journal.entryTime()) {
                marks[id].push_back({*time, Mark::End});
            }
        }
    }
    sd_journal_flush_matches(journal.get());
}

// This user's logins and logouts, the machine's sleep and resume, and every entry the user's own programs
// wrote; returns how many such entries there were.
int markUse(Journal &journal, const QByteArray &userId, const QByteArray &userName, qint64 sinceSeconds,
            BootMarks &marks)
{
    sd_journal_flush_matches(journal.get());
    journal.addMatch("_UID=" + userId);
    sd_journal_add_disjunction(journal.get());
    for (const char *id : {SD_MESSAGE_SESSION_START_STR, SD_MESSAGE_SESSION_STOP_STR, SD_MESSAGE_SLEEP_START_STR,
                           SD_MESSAGE_SLEEP_STOP_STR}) {
        journal.addMatch(QByteArray("MESSAGE_ID=") + id);
    }
    int userEntries = 0;
    // Only the estimate's window is read: a user's journal may hold millions of older entries.
    if (sd_journal_seek_realtime_usec(journal.get(),
                                      static_cast<uint64_t>(std::max<qint64>(0, sinceSeconds)) * 1000000) < 0) {
        return 0;
    }
    while (sd_journal_next(journal.get()) > 0) {
        const auto time = journal.entryTime();
        if (!time) {
            continue;
        }
        const QByteArray boot = journal.field("_BOOT_ID");
        const QByteArray message = journal.field("MESSAGE_ID");
        if (message == SD_MESSAGE_SLEEP_START_STR) {
            marks[boot].push_back({*time, Mark::End});
        } else if (message == SD_MESSAGE_SLEEP_STOP_STR) {
            marks[boot].push_back({*time, Mark::Start});
        } else if (message == SD_MESSAGE_SESSION_START_STR || message == SD_MESSAGE_SESSION_STOP_STR) {
            // logind names the user (by name; older versions by number); another user's session is not this
            // user's screen time.
            const QByteArray user = journal.field("USER_ID");
            if (user == userName || user == userId) {
                marks[boot].push_back({*time, message == SD_MESSAGE_SESSION_START_STR ? Mark::Start : Mark::End});
            }
        } else if (journal.field("_UID") == userId) {
            marks[boot].push_back({*time, Mark::Activity});
            ++userEntries;
        }
    }
    sd_journal_flush_matches(journal.get());
    return userEntries;
}

// The periods of one boot in which the user's own programs show a person at the screen: from a start (login,
// resume, the boot's first entry) or the first of the user's entries after a silence, to an end (logout,
// sleep, the boot's last entry) or the last of the user's entries before a silence of more than 30 minutes.
// A boot without any of the user's entries has none. A period of the running boot still open stays open.
void appendPeriods(std::vector<Marked> marks, bool running, qint64 now, QList<TimedEvent> &events)
{
    std::stable_sort(marks.begin(), marks.end(), [](const Marked &a, const Marked &b) {
        return a.time != b.time ? a.time < b.time : static_cast<int>(a.mark) < static_cast<int>(b.mark);
    });
    bool open = false;
    qint64 periodStart = 0;
    qint64 lastEvidence = 0;
    bool hasPendingStart = false;
    qint64 pendingStart = 0;
    const auto close = [&](qint64 at) {
        if (at > periodStart) { // a lone entry is no period of use
            events.append({periodStart, kUnlock});
            events.append({at, kLock});
        }
        open = false;
    };
    for (const Marked &item : marks) {
        if (open && item.time - lastEvidence > kAwayGapSeconds) {
            close(lastEvidence);
        }
        switch (item.mark) {
        case Mark::Start:
            if (open) {
                lastEvidence = item.time;
            } else {
                hasPendingStart = true; // the latest start before the user's entries is when they sat down
                pendingStart = item.time;
            }
            break;
        case Mark::Activity:
            if (!open) {
                const bool fromStart = hasPendingStart && item.time - pendingStart <= kAwayGapSeconds;
                periodStart = fromStart ? pendingStart : item.time;
                open = true;
                hasPendingStart = false;
            }
            lastEvidence = item.time;
            break;
        case Mark::End:
            if (open) {
                close(item.time);
            }
            hasPendingStart = false;
            break;
        }
    }
    if (open) {
        if (!running || now - lastEvidence > kAwayGapSeconds) {
            close(lastEvidence);
        } else {
            events.append({periodStart, kUnlock}); // still at the screen: the estimate runs it to now
        }
    }
}

} // namespace

QList<TimedEvent> LinuxJournalEventLog::queryEventLog(const QString &channel, const QString &query)
{
    // Boots, sleep and sessions are all in the periods of use, which come as unlocks and locks; the System
    // channel adds nothing of its own.
    if (channel != QLatin1String("Security")) {
        return {};
    }
    const QList<int> wanted = EventLogXml::queriedEventIds(query);
    QList<TimedEvent> events;
    for (const TimedEvent &event : periodsOfUse()) {
        if (wanted.contains(event.eventId)) {
            events.append(event);
        }
    }
    return events;
}

QList<TimedEvent> LinuxJournalEventLog::periodsOfUse()
{
    Journal journal(m_files);
    if (!journal.isOpen()) {
        m_problem = QStringLiteral("the journal could not be opened, so nothing was estimated");
        return {};
    }
    const QByteArray currentBoot = currentBootId();
    BootMarks marks;
    markBoots(journal, currentBoot, marks);
    const uid_t uid = getuid();
    const passwd *account = getpwuid(uid);
    const QByteArray userName = account ? QByteArray(account->pw_name) : QByteArray();
    const qint64 now = m_now > 0 ? m_now : QDateTime::currentSecsSinceEpoch();
    const qint64 since = now - kLookBackSeconds;
    if (markUse(journal, QByteArray::number(static_cast<qulonglong>(uid)), userName, since, marks) == 0) {
        m_problem = QStringLiteral("the journal holds no entries of this user's own programs (perhaps not readable "
                                   "to this user), so nothing was estimated");
        return {};
    }
    m_problem.clear();
    QList<TimedEvent> events;
    for (const auto &[boot, bootMarks] : marks) {
        appendPeriods(bootMarks, boot == currentBoot, now, events);
    }
    // At the same second one boot's period ends before the next one's begins.
    std::stable_sort(events.begin(), events.end(), [](const TimedEvent &a, const TimedEvent &b) {
        return a.time != b.time ? a.time < b.time : a.eventId == kLock && b.eventId == kUnlock;
    });
    return events;
}

QString LinuxJournalEventLog::description() const
{
    return m_files.isEmpty() ? QStringLiteral("the systemd journal") : m_files.join(QLatin1String(", "));
}
