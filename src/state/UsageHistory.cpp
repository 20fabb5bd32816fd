#include "state/UsageHistory.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The complete objects among the elements of a JSON array that was cut off or damaged after them. Strings are
// followed so that braces inside texts do not count; the scan stops at the first character that cannot be part
// of an element list.
QList<QByteArray> completeElements(const QByteArray &text)
{
    QList<QByteArray> objects;
    const QByteArray trimmed = text.trimmed();
    if (!trimmed.startsWith('[')) {
        return objects;
    }
    int depth = 0;
    qsizetype start = -1;
    bool inString = false;
    bool escaped = false;
    for (qsizetype i = 1; i < trimmed.size(); ++i) {
        const char c = trimmed.at(i);
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (depth == 0 && c == '{') {
                start = i;
            }
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0) {
                break; // the end of the array itself
            }
            --depth;
            if (depth == 0 && start >= 0) {
                objects.append(trimmed.mid(start, i - start + 1));
                start = -1;
            }
        }
    }
    return objects;
}

} // namespace

UsageHistory UsageHistory::fromJson(const QByteArray &json, bool *readable)
{
    UsageHistory history;
    if (readable) {
        *readable = true;
    }
    if (json.isEmpty()) {
        return history;
    }
    const QJsonDocument document = QJsonDocument::fromJson(json);
    QJsonArray array;
    if (document.isArray()) {
        array = document.array();
    } else {
        if (readable) {
            *readable = false;
        }
        const QList<QByteArray> elements = completeElements(json);
        for (const QByteArray &element : elements) {
            array.append(QJsonDocument::fromJson(element).object());
        }
    }
    for (const QJsonValue &element : std::as_const(array)) {
        // A non-object element reads as an empty object and so has no date.
        const UsageDayRecord record = UsageDayRecord::fromJson(element.toObject());
        if (!record.date.isEmpty()) {
            history.m_records.append(record);
        }
    }
    return history;
}

QByteArray UsageHistory::toJson() const
{
    QJsonArray array;
    for (const UsageDayRecord &record : m_records) {
        array.append(record.toJson());
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

void UsageHistory::archive(const UsageDayRecord &record)
{
    for (UsageDayRecord &existing : m_records) {
        if (existing.date == record.date) {
            existing = record;
            trim();
            return;
        }
    }
    // Normally the day is the newest and goes to the end; after the clock was set back it still lands in date
    // order, so the oldest records stay at the front where trimming expects them.
    qsizetype position = m_records.size();
    while (position > 0 && m_records.at(position - 1).date > record.date) {
        --position;
    }
    m_records.insert(position, record);
    trim();
}

void UsageHistory::trim()
{
    if (m_records.size() > kMaxRecords) {
        m_records.remove(0, m_records.size() - kMaxRecords);
    }
}

void UsageHistory::mergeImported(const QList<UsageDayRecord> &imported)
{
    for (const UsageDayRecord &record : imported) {
        const auto same = std::find_if(m_records.begin(), m_records.end(),
                                       [&](const UsageDayRecord &existing) { return existing.date == record.date; });
        if (same == m_records.end()) {
            m_records.append(record);
        } else if (same->imported) {
            *same = record;
        }
        // A day the program tracked itself stays as it is.
    }
    std::stable_sort(m_records.begin(), m_records.end(),
                     [](const UsageDayRecord &a, const UsageDayRecord &b) { return a.date < b.date; });
    trim();
}
