#include "platform/linux/LinuxInstallerLauncher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool LinuxInstallerLauncher::launch(const QString &installerPath)
{
    const QFileInfo file(installerPath);
    if (!file.isFile()) {
        return false;
    }
    // The handler runs detached (xdg-open, or the desktop portal in a sandbox), so it outlives this program.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}
