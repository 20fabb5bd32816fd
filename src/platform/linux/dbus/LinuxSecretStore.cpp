#include "platform/linux/dbus/LinuxSecretStore.h"

#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>
#include <utility>

LinuxSecretStore::LinuxSecretStore(const QString &service) : m_service(service) {}

void LinuxSecretStore::read(const QString &key, ReadHandler handler)
{
    if (!handler) {
        handler = [](Status, const QByteArray &) {};
    }
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    run(
        job,
        [handler](const QKeychain::Job &done) {
            switch (done.error()) {
            case QKeychain::NoError:
                handler(Status::Ok, static_cast<const QKeychain::ReadPasswordJob &>(done).binaryData());
                break;
            case QKeychain::EntryNotFound:
                handler(Status::NotFound, {});
                break;
            default:
                handler(Status::Unavailable, {});
                break;
            }
        },
        [handler] { handler(Status::Unavailable, {}); });
}

void LinuxSecretStore::write(const QString &key, const QByteArray &secret, WriteHandler handler)
{
    if (!handler) {
        handler = [](Status) {};
    }
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setBinaryData(secret);
    run(
        job,
        [handler](const QKeychain::Job &done) {
            handler(done.error() == QKeychain::NoError ? Status::Ok : Status::Unavailable);
        },
        [handler] { handler(Status::Unavailable); });
}

void LinuxSecretStore::remove(const QString &key, WriteHandler handler)
{
    if (!handler) {
        handler = [](Status) {};
    }
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    run(
        job,
        [handler](const QKeychain::Job &done) {
            // Nothing to remove is what the caller wanted.
            const bool gone = done.error() == QKeychain::NoError || done.error() == QKeychain::EntryNotFound;
            handler(gone ? Status::Ok : Status::Unavailable);
        },
        [handler] { handler(Status::Unavailable); });
}

void LinuxSecretStore::run(QKeychain::Job *job, Finished finished, TimedOut timedOut)
{
    job->setAutoDelete(true);
    // The caller keeps the secret elsewhere itself when there is no keyring; never in qtkeychain's plain file.
    job->setInsecureFallback(false);

    // A keyring that never answers (a hung bus, an unlock prompt nobody sees) must not leave the caller waiting:
    // whichever of the job and the time-out comes first answers, the other is ignored.
    auto answered = std::make_shared<bool>(false);
    auto *timer = new QTimer(&m_context);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, &m_context, [answered, timer, timedOut = std::move(timedOut)] {
        timer->deleteLater();
        if (!std::exchange(*answered, true)) {
            timedOut();
        }
    });
    QObject::connect(job, &QKeychain::Job::finished, &m_context,
                     [answered, timer, finished = std::move(finished)](QKeychain::Job *done) {
                         if (std::exchange(*answered, true)) {
                             return;
                         }
                         timer->stop();
                         timer->deleteLater();
                         finished(*done);
                     });
    timer->start(m_timeout);
    // qtkeychain starts the job from the event loop, so no answer can come before this call returns.
    job->start();
}
