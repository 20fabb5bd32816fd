#pragma once

#include <QtGlobal>

class QNetworkReply;

// Whether a reply has announced (Content-Length) or already delivered more than `limit` bytes. Checked on
// metaDataChanged and readyRead, it lets a caller abort an oversized reply before it is read into memory.
bool replyExceeds(const QNetworkReply *reply, qint64 limit);
