/*
 * Uses the host name Qt reports as the device label.
 */
#include "platform/windows/WindowsIdentity.h"

#include <QSysInfo>

QString WindowsIdentity::deviceLabel() const
{
    return QSysInfo::machineHostName();
}
