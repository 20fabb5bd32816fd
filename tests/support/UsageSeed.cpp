/*
 * Builds stored state for screen-time tests. It writes values into the program's store, reads the
 * store file back as bytes, builds day records from minutes and writes record lists out as the
 * JSON text the store holds.
 */
#include "UsageSeed.h"

#include "TempStore.h"

#include <QFile>
#include <QSettings>
#include <cmath>

void seedStore(const QVariantMap &values)
{
    // A new QSettings object on the store TempStore points at; `sync` flushes it so objects opened
    // later read the values from disk.
    const auto settings = TempStore::open();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        settings->setValue(it.key(), it.value());
    }
    settings->sync();
}

QByteArray storeFileText(const TempStore &store)
{
    QFile file(store.storeFile());
    // Text mode: lines end in "\n" whatever the system writes (Windows writes "\r\n").
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? file.readAll() : QByteArray();
}

UsageDayRecord usageDay(const QDate &date, double screenMinutes, double nightMinutes, double longestMinutes,
                        int sessionsOver20, int breaksAfter20, int sessionCount)
{
    UsageDayRecord record;
    record.date = date.toString(Qt::ISODate);
    // std::lround rounds halves away from zero: 1.25 minutes gives 75 seconds, and 0.008 minutes
    // (0.48 s) gives 0.
    record.screenSeconds = static_cast<int>(std::lround(screenMinutes * 60));
    record.nightSeconds = static_cast<int>(std::lround(nightMinutes * 60));
    record.longestSessionSeconds = static_cast<int>(std::lround(longestMinutes * 60));
    record.sessionsOver20 = sessionsOver20;
    record.breaksAfter20 = breaksAfter20;
    record.sessionCount = sessionCount;
    return record;
}

QByteArray historyText(const QList<UsageDayRecord> &records)
{
    QByteArray text = "[";
    for (const UsageDayRecord &r : records) {
        // Past the opening bracket, so commas fall only between records; an empty list gives "[]".
        if (text.size() > 1) {
            text += ',';
        }
        // One object per record, with the booleans written bare.
        text += QStringLiteral(R"({"d":"%1","s":%2,"n":%3,"l":%4,"o":%5,"b":%6,"c":%7,"i":%8})")
                    .arg(r.date)
                    .arg(r.screenSeconds)
                    .arg(r.nightSeconds)
                    .arg(r.longestSessionSeconds)
                    .arg(r.sessionsOver20)
                    .arg(r.breaksAfter20)
                    .arg(r.sessionCount)
                    .arg(r.imported ? QStringLiteral("true") : QStringLiteral("false"))
                    .toUtf8();
    }
    return text + ']';
}

char *toString(const UsageDayRecord &record)
{
    // qstrdup allocates a copy on the heap, which QTest deletes after printing it.
    return qstrdup(historyText({record}).constData());
}
