/*
 * Picks the configuration address: a set environment variable wins, trimmed, even when blank;
 * otherwise the build-time address.
 */
#include "cloud/CloudEndpoint.h"

namespace CloudEndpoint {

QUrl configurationUrl()
{
    if (!qEnvironmentVariableIsSet("GLAREWELL_CLOUD_CONFIG_URL")) {
        return QUrl(QStringLiteral(GLAREWELL_CLOUD_CONFIG_URL));
    }
    return QUrl(qEnvironmentVariable("GLAREWELL_CLOUD_CONFIG_URL").trimmed());
}

} // namespace CloudEndpoint
