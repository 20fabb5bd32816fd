/*
 * Builds the staging path inside the user's own generic cache location.
 */
#include "platform/InstallerLauncher.h"

#include <QStandardPaths>

QString InstallerLauncher::defaultStagingFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Glarewell/update");
}
