#pragma once

#include "platform/SystemIdentity.h"

// A Linux computer reports and registers as "linux", under its host name.
class LinuxIdentity final : public SystemIdentity {
public:
    QString platformName() const override { return QStringLiteral("linux"); }
    QString exampleProgram() const override { return QStringLiteral("firefox"); }
    QString deviceLabel() const override;
    DesktopWording wording() const override { return DesktopWording::loginSession(); }
};
