#pragma once

#include "platform/TaskbarControl.h"

// The taskbars (the main one and those of further screens) and the machine-wide transparency value.
class WindowsTaskbar final : public TaskbarControl {
public:
    bool setTaskbarVisible(bool visible) override;
    // Sets or removes UseOLEDTaskbarTransparency under the machine's Explorer\Advanced key (administrator rights
    // needed) and broadcasts the change: 0 done, 2 when the key cannot be opened.
    int runTransparencyHelper(bool transparent) override;
};
