#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The desktop's store for secrets (a keyring), so that tokens need not sit in the settings file. Every call is
// asynchronous because the store may have to be started or unlocked first.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // Unavailable: no store answered (no daemon, locked and refused, any other error, or no answer in time).
    enum class Status { Ok, NotFound, Unavailable };
    using ReadHandler = std::function<void(Status, const QByteArray &secret)>;
    // Ok or Unavailable; removing a key that is not there is Ok.
    using WriteHandler = std::function<void(Status)>;

    // Each call ends in exactly one handler call, always from the event loop (never inside the call itself), and
    // none once the store is destroyed. An empty handler is allowed.
    virtual void read(const QString &key, ReadHandler handler) = 0;
    virtual void write(const QString &key, const QByteArray &secret, WriteHandler handler) = 0;
    virtual void remove(const QString &key, WriteHandler handler) = 0;
    // False for a system without a store, so callers can go to their fallback at once.
    virtual bool isAvailable() const = 0;
};
