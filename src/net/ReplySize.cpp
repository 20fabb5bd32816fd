/*
 * Flags a reply whose announced Content-Length or already-buffered bytes exceed the limit; exactly
 * equal passes.
 */
#include "net/ReplySize.h"

#include <QNetworkReply>
#include <QNetworkRequest>

bool replyExceeds(const QNetworkReply *reply, qint64 limit)
{
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    return (announced.isValid() && announced.toLongLong() > limit) || reply->bytesAvailable() > limit;
}
