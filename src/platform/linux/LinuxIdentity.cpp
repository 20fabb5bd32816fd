/*
 * Labels this computer by its host name, as Qt reports it.
 */
#include "platform/linux/LinuxIdentity.h"

#include <QSysInfo>

QString LinuxIdentity::deviceLabel() const
{
    return QSysInfo::machineHostName();
}
