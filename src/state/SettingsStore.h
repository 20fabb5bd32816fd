#pragma once

#include <QString>

// Where the program keeps its settings: the QSettings store of organisation "Brookvane" and application
// "GlarewellWindows". Preferences and day counters sit at the top level, the cloud session in the group
// "cloud".
namespace SettingsStore {

QString organisation();
QString application();

// The store holds the cloud session's tokens, so only its owner may read it. QSettings saves through a
// temporary file that takes over the permissions of the file it replaces; a store that exists with
// owner-only permissions before the first write therefore stays private on every later save.
// Creates the file (and its folder) when missing and narrows its permissions to read and write for the
// owner. Returns false when the file could not be created or its permissions could not be set.
bool restrictToOwner(const QString &fileName);

} // namespace SettingsStore
