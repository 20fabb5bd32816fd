#pragma once

#include "platform/SystemIdentity.h"

// "windows" and the computer's name.
class WindowsIdentity final : public SystemIdentity {
public:
    QString platformName() const override { return QStringLiteral("windows"); }
    QString deviceLabel() const override;
};
