/*
 * Accepts HTTPS to any host, or plain HTTP only to localhost or a loopback address; scheme and
 * host compare case-insensitively.
 */
#include "net/SecureUrl.h"

#include <QHostAddress>
#include <QUrl>

bool isSecureUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) {
        return true;
    }
    const QString host = url.host().toLower();
    return scheme == QLatin1String("http") && (host == QLatin1String("localhost") || QHostAddress(host).isLoopback());
}
