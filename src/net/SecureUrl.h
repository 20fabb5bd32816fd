#pragma once

class QUrl;

// Whether an address may carry the program's requests: HTTPS, or plain HTTP to this computer's loopback address
// (127.0.0.0/8, ::1, localhost) for tests and local development. Anything else, and an address without a host,
// is refused.
bool isSecureUrl(const QUrl &url);
