#pragma once

#include <QString>

class QSettings;

// Where the program keeps its settings: the QSettings store of organisation "Brookvane" and application
// "GlarewellWindows". Preferences and day counters sit at the top level, the cloud session in the group
// "cloud".
namespace SettingsStore {

QString organisation();
QString application();

// The store in QSettings' default format: the system's own (the registry on Windows, a file elsewhere) unless a
// test chose files.
QSettings *open();

// The store holds the cloud session's tokens, so only its owner may read it. QSettings saves through a
// temporary file that takes over the permissions of the file it replaces; a store that exists with
// owner-only permissions before the first write therefore stays private on every later save.
// Creates the file (and its folder) when missing and narrows its permissions to read and write for the
// owner. Returns false when the file could not be created or its permissions could not be set.
bool restrictToOwner(const QString &fileName);

// Whether the store is a file. The native store on Windows is a registry key (its name starts with
// "\HKEY_"), which is private to its user already and has no file, lock file or folder of its own.
bool isFileStore(const QSettings &store);

// The folder for files kept beside the store: the store's own folder, or the user's local data folder for a
// registry store. With the stem the store's files are named after ("GlarewellWindows").
QString storeFolder(const QSettings &store);
QString storeStem(const QSettings &store);

} // namespace SettingsStore
