#pragma once

#include "platform/InstallerLauncher.h"

// A Linux package is never executed: it is opened with the desktop's default handler for its type (GNOME
// Software, KDE Discover, a package installer), which shows it to the user and asks before installing.
class LinuxInstallerLauncher final : public InstallerLauncher {
public:
    bool launch(const QString &installerPath) override;
};
