// A whole settings file: the bytes become the INI file of the program's store and AppState starts over it, reading
// every preference, the day's counters and the usage history, and writing what start-up writes.
#include "FuzzSupport.h"
#include "TempStore.h"
#include "cloud/CloudSettingsSnapshot.h"
#include "state/AppState.h"
#include "state/Clock.h"

#include <QFile>
#include <QSettings>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    static TempStore store;
    static ManualClock clock(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
    // QSettings keeps files it read in a cache that trusts their size and time: each input gets a file of its own.
    static quint64 counter = 0;
    const QString path = QDir(store.path()).filePath(QStringLiteral("store-%1.conf").arg(++counter));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char *>(data), qint64(size)) < 0) {
            return 0;
        }
    }
    {
        QSettings settings(path, QSettings::IniFormat);
        AppState state(settings, &clock);
        (void)CloudSettingsSnapshot::take(state);
        (void)state.usageHistory();
    }
    QFile::remove(path);
    // What start-up keeps aside (a settings file with values that cannot be read safely, a usage history that does
    // not parse) is named after the file and the clock, so the names are known; a folder that kept them all would
    // slow every later run.
    const QString stem = path.chopped(5);
    const QString stamp = clock.now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QFile::remove(stem + QStringLiteral(".unreadable-%1.conf").arg(stamp));
    QFile::remove(stem + QStringLiteral(".usageHistory-%1.txt").arg(stamp));
    return 0;
}
