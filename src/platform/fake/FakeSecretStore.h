#pragma once

#include "platform/SecretStore.h"

#include <QHash>
#include <QObject>

// A keyring in memory that tests can switch off and look into. Each call takes effect when its answer is
// delivered from the event loop, as with a real store, and calls are answered in the order they were made.
class FakeSecretStore final : public SecretStore {
public:
    void read(const QString &key, ReadHandler handler) override;
    void write(const QString &key, const QByteArray &secret, WriteHandler handler) override;
    void remove(const QString &key, WriteHandler handler) override;
    bool isAvailable() const override { return available; }

    bool available = true; // false: every call answers Unavailable and changes nothing
    QHash<QString, QByteArray> entries;
    int readCalls = 0;
    int writeCalls = 0;
    int removeCalls = 0;

private:
    QObject m_context;
};
