/*
 * Sets the keep-awake request on inhibit and clears it on release or destruction; m_held keeps
 * release from clearing a request never made.
 */
#include "platform/windows/WindowsKeepAwake.h"

#include <windows.h>

WindowsKeepAwake::~WindowsKeepAwake()
{
    release();
}

void WindowsKeepAwake::inhibit(const QString &)
{
    SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED);
    m_held = true;
}

void WindowsKeepAwake::release()
{
    if (m_held) {
        SetThreadExecutionState(ES_CONTINUOUS);
        m_held = false;
    }
}
