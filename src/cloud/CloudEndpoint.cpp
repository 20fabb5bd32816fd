#include "cloud/CloudEndpoint.h"

namespace CloudEndpoint {

QUrl configurationUrl()
{
    const QString configured = qEnvironmentVariable("GLAREWELL_CLOUD_CONFIG_URL").trimmed();
    return QUrl(configured.isEmpty() ? QStringLiteral(GLAREWELL_CLOUD_CONFIG_URL) : configured);
}

} // namespace CloudEndpoint
