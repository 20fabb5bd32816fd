#pragma once

#include <QObject>
#include <QStringList>

class SupabaseClient;

// Records every signal of a SupabaseClient in order, as text: the signal's name, then ": " and its arguments
// when it has any, e.g. "syncFailed: Sync failed (500)." or "cloudSettingsLoaded: {} 0". Lists and maps are
// written as compact JSON.
class CloudSignalLog : public QObject {
    Q_OBJECT

public:
    explicit CloudSignalLog(SupabaseClient *client);

    QStringList entries;
    // Runs the event loop until at least `count` entries exist; false after the time-out.
    bool waitFor(int count, int timeoutMs = 5000);
    // Runs the event loop for a while, to show that nothing (more) arrives.
    static void settle(int milliseconds = 150);
    void clear() { entries.clear(); }
};
