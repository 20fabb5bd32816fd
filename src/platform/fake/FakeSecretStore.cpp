/*
 * Answers each call from a zero-delay timer tied to m_context. The hash changes and the handler
 * runs later from the event loop, in call order, and no answer comes once the store is destroyed.
 */
#include "platform/fake/FakeSecretStore.h"

#include <QTimer>

void FakeSecretStore::read(const QString &key, ReadHandler handler)
{
    ++readCalls;
    // The key and handler are copied into the lambda. available is read when the answer runs, not
    // when the call is made, so switching it in between decides the outcome.
    QTimer::singleShot(0, &m_context, [this, key, handler] {
        Status status = Status::Unavailable;
        QByteArray secret;
        if (available) {
            const auto found = entries.constFind(key);
            status = found == entries.cend() ? Status::NotFound : Status::Ok;
            secret = found == entries.cend() ? QByteArray() : found.value();
        }
        if (handler) {
            handler(status, secret);
        }
    });
}

void FakeSecretStore::write(const QString &key, const QByteArray &secret, WriteHandler handler)
{
    ++writeCalls;
    QTimer::singleShot(0, &m_context, [this, key, secret, handler] {
        if (available) {
            entries.insert(key, secret);
        }
        if (handler) {
            handler(available ? Status::Ok : Status::Unavailable);
        }
    });
}

void FakeSecretStore::remove(const QString &key, WriteHandler handler)
{
    ++removeCalls;
    QTimer::singleShot(0, &m_context, [this, key, handler] {
        if (available) {
            entries.remove(key);
        }
        if (handler) {
            handler(available ? Status::Ok : Status::Unavailable);
        }
    });
}
