#pragma once

#include "platform/SecretStore.h"

#include <QObject>

// Secrets in the user's Credential Manager (generic credentials "Glarewell/<key>", persisted for the local machine
// only). A credential holds at most 2,560 bytes; a longer secret is kept in parts "Glarewell/<key>#1", "#2", ...
// after the first, whose comment says how many there are.
class WindowsCredentialStore final : public SecretStore {
public:
    // The target names' prefix; tests give one of their own.
    explicit WindowsCredentialStore(const QString &prefix = QStringLiteral("Glarewell/"));

    void read(const QString &key, ReadHandler handler) override;
    void write(const QString &key, const QByteArray &secret, WriteHandler handler) override;
    void remove(const QString &key, WriteHandler handler) override;
    bool isAvailable() const override { return true; }

    // What the calls do, at once (the handlers are called from the event loop).
    Status readNow(const QString &key, QByteArray &secret) const;
    Status writeNow(const QString &key, const QByteArray &secret);
    Status removeNow(const QString &key);

private:
    QString target(const QString &key, int part) const;

    QString m_prefix;
    QObject m_context;
};
