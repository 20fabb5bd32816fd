#pragma once

#include "platform/SecretStore.h"

#include <QObject>
#include <chrono>

namespace QKeychain {
class Job;
}

// The desktop's keyring through qtkeychain: the Secret Service (gnome-keyring, KeePassXC, ...) or KWallet. Secrets
// are stored as binary data under the service name, one entry per key. Nothing falls back to a plain file here:
// callers have their own fallback for Unavailable.
class LinuxSecretStore final : public SecretStore {
public:
    explicit LinuxSecretStore(const QString &service = QStringLiteral("Glarewell"));

    void read(const QString &key, ReadHandler handler) override;
    void write(const QString &key, const QByteArray &secret, WriteHandler handler) override;
    void remove(const QString &key, WriteHandler handler) override;
    // Whether a keyring runs is only learnt by asking it, so this backend always offers itself.
    bool isAvailable() const override { return true; }

    // How long a call waits for the keyring before it answers Unavailable; tests shorten it. qtkeychain runs one
    // job at a time, so after a job that never ends every later call also answers Unavailable at its time-out.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

private:
    using Finished = std::function<void(const QKeychain::Job &)>;
    using TimedOut = std::function<void()>;
    void run(QKeychain::Job *job, Finished finished, TimedOut timedOut);

    QString m_service;
    std::chrono::milliseconds m_timeout{10000};
    // Context of the answer handlers: nothing is answered once the store is gone.
    QObject m_context;
};
