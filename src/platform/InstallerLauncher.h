#pragma once

#include <QString>

// Hands a downloaded and verified installer to the system. Each system has its own way: a Windows installer is
// started with the option that closes running copies, a Linux package goes to the desktop's software installer.
class InstallerLauncher {
public:
    virtual ~InstallerLauncher() = default;
    // Returns whether the system took the file; the program then quits so that the installer can replace it.
    virtual bool launch(const QString &installerPath) = 0;
    // Where installers are saved before they are handed over. The file is checked before the hand-over and must
    // not be swapped afterwards, so this is a folder of the user's own ("Glarewell/update" in the user's cache),
    // never one that other users can write to, such as a shared /tmp.
    virtual QString stagingFolder() const { return defaultStagingFolder(); }

    static QString defaultStagingFolder();
};
