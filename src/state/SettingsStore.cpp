/*
 * Finds, opens and guards the program's QSettings store. open() builds the store from
 * organisation() and application(). isFileStore tells a file store from a registry key by the name
 * QSettings reports, and storeFolder and storeStem use that answer to place and name files kept
 * beside the store. restrictToOwner works on a plain file path and is meant to run before the
 * store's first write.
 */
#include "state/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace SettingsStore {

QString organisation()
{
    return QStringLiteral("Brookvane");
}

QString application()
{
    return QStringLiteral("GlarewellWindows");
}

bool restrictToOwner(const QString &fileName)
{
    if (fileName.isEmpty()) {
        return false;
    }
    constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile file(fileName);
    if (!file.exists()) {
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        // Created empty with the final permissions, so no moment exists in which others could read it.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly)) {
            // NewOnly fails when the file appeared between exists() and open(), for instance when
            // another process created it; the permissions of the file that now exists are then
            // narrowed instead.
            return file.exists() && file.setPermissions(ownerOnly);
        }
        file.close();
        return true;
    }
    // Passes when no permission bit beyond owner and user read/write is set, so a file that is
    // already private is left untouched.
    if ((file.permissions() & ~(ownerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser)) == 0) {
        return true;
    }
    return file.setPermissions(ownerOnly);
}

QSettings *open()
{
    return new QSettings(QSettings::defaultFormat(), QSettings::UserScope, organisation(), application());
}

bool isFileStore(const QSettings &store)
{
    const QString name = store.fileName();
    // Both spellings are checked, so a registry name is recognised with or without its leading
    // backslash.
    return !name.startsWith(QLatin1String("\\HKEY_"), Qt::CaseInsensitive) &&
           !name.startsWith(QLatin1String("HKEY_"), Qt::CaseInsensitive);
}

QString storeFolder(const QSettings &store)
{
    return isFileStore(store) ? QFileInfo(store.fileName()).absolutePath()
                              : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                    QLatin1Char('/') + organisation();
}

QString storeStem(const QSettings &store)
{
    // A registry store has no file name to take a base name from, so the application name stands
    // in as the stem.
    return isFileStore(store) ? QFileInfo(store.fileName()).completeBaseName() : store.applicationName();
}

} // namespace SettingsStore
