#pragma once

#include <QString>

// How this computer names itself to the cloud account: the platform its reports and device row carry
// ("linux", "windows", ...) and the label it registers under.
class SystemIdentity {
public:
    virtual ~SystemIdentity() = default;
    virtual QString platformName() const = 0;
    virtual QString deviceLabel() const = 0;
};
