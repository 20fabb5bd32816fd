#pragma once

#include "platform/Elevation.h"

// The process token's elevation, and a start of the program's own executable with the "runas" verb (the system
// asks the user for administrator rights).
class WindowsElevation final : public Elevation {
public:
    bool isElevated() const override;
    bool startElevated(const QStringList &arguments) override;
};
