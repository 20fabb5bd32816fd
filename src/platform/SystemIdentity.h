#pragma once

#include "platform/DesktopWording.h"

#include <QString>

// How this computer names itself to the cloud account: the platform its reports and device row carry
// ("linux", "windows", ...) and the label it registers under; how its programs are named, and how its session is.
class SystemIdentity {
public:
    virtual ~SystemIdentity() = default;
    virtual QString platformName() const = 0;
    virtual QString deviceLabel() const = 0;
    // A well-known program's executable name as the foreground window reports it, for examples in the UI.
    virtual QString exampleProgram() const { return QStringLiteral("notepad.exe"); }
    // How the texts name the session: Windows' own words unless the system says otherwise.
    virtual DesktopWording wording() const { return DesktopWording::windows(); }
};
