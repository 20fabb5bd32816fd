#pragma once

#include <QString>

// How this computer names itself to the cloud account: the platform its reports and device row carry
// ("linux", "windows", ...) and the label it registers under; and how its programs are named.
class SystemIdentity {
public:
    virtual ~SystemIdentity() = default;
    virtual QString platformName() const = 0;
    virtual QString deviceLabel() const = 0;
    // A well-known program's executable name as the foreground window reports it, for examples in the UI.
    virtual QString exampleProgram() const { return QStringLiteral("notepad.exe"); }
};
