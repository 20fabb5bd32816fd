/*
 * Keeps secrets as generic Windows credentials, splitting one longer than a credential blob can
 * hold into up to 64 consecutive parts named by target(). writeNow() clears the old parts, then
 * writes part 0 with the part count in its comment and each further part after it; readNow() reads
 * part 0, takes the count from that comment and appends the parts in order. The read, write and
 * remove overrides do the work at once and only post the handler to the event loop through
 * m_context, so a caller gets its answer after the call has returned.
 */
#include "platform/windows/WindowsCredentialStore.h"

#include <QTimer>
#include <windows.h>

// After windows.h, whose types it uses.
#include <wincred.h>

namespace {

constexpr int kPartSize = CRED_MAX_CREDENTIAL_BLOB_SIZE;

std::wstring wide(const QString &text)
{
    return text.toStdWString();
}

} // namespace

WindowsCredentialStore::WindowsCredentialStore(const QString &prefix) : m_prefix(prefix) {}

QString WindowsCredentialStore::target(const QString &key, int part) const
{
    // Part 0 is the bare prefix plus key, so a one-part secret keeps the plain name; part 2 of key
    // k is the prefix followed by k#2.
    return part == 0 ? m_prefix + key : QStringLiteral("%1%2#%3").arg(m_prefix, key).arg(part);
}

SecretStore::Status WindowsCredentialStore::readNow(const QString &key, QByteArray &secret) const
{
    secret.clear();
    int parts = 1;
    for (int part = 0; part < parts; ++part) {
        PCREDENTIALW credential = nullptr;
        if (!CredReadW(wide(target(key, part)).c_str(), CRED_TYPE_GENERIC, 0, &credential)) {
            const DWORD error = GetLastError();
            secret.clear();
            // A missing later part means a write was cut short: the secret is unusable, as if it were not there.
            return error == ERROR_NOT_FOUND ? Status::NotFound : Status::Unavailable;
        }
        if (part == 0 && credential->Comment) {
            // A missing or non-numeric comment gives toInt() 0, which qBound raises to 1; the
            // count is also capped at the 64 parts writeNow() can produce.
            parts = qBound(1, QString::fromWCharArray(credential->Comment).toInt(), 64);
        }
        secret.append(reinterpret_cast<const char *>(credential->CredentialBlob),
                      static_cast<qsizetype>(credential->CredentialBlobSize));
        CredFree(credential);
    }
    return Status::Ok;
}

SecretStore::Status WindowsCredentialStore::writeNow(const QString &key, const QByteArray &secret)
{
    // Rounds up, with one part even for an empty secret: at 2,560 bytes per part, 5,000 bytes need
    // 2 parts and 5,121 need 3.
    const int parts = qMax(1, static_cast<int>((secret.size() + kPartSize - 1) / kPartSize));
    if (parts > 64) {
        return Status::Unavailable;
    }
    // Parts left over from a longer secret go first, so that no stale part is ever read with the new one.
    removeNow(key);
    const std::wstring user = wide(QStringLiteral("Glarewell"));
    const std::wstring count = wide(QString::number(parts));
    for (int part = 0; part < parts; ++part) {
        const QByteArray piece = secret.mid(static_cast<qsizetype>(part) * kPartSize, kPartSize);
        const std::wstring name = wide(target(key, part));
        CREDENTIALW credential{};
        credential.Type = CRED_TYPE_GENERIC;
        credential.TargetName = const_cast<wchar_t *>(name.c_str());
        credential.Comment = part == 0 ? const_cast<wchar_t *>(count.c_str()) : nullptr;
        credential.CredentialBlobSize = static_cast<DWORD>(piece.size());
        credential.CredentialBlob = reinterpret_cast<LPBYTE>(const_cast<char *>(piece.constData()));
        credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
        credential.UserName = const_cast<wchar_t *>(user.c_str());
        if (!CredWriteW(&credential, 0)) {
            // A failed part removes every part already written, so no partial secret is left for
            // readNow() to assemble.
            removeNow(key);
            return Status::Unavailable;
        }
    }
    return Status::Ok;
}

SecretStore::Status WindowsCredentialStore::removeNow(const QString &key)
{
    Status status = Status::Ok;
    // A missing part 0 does not stop the loop, only a missing later part does; ERROR_NOT_FOUND is
    // not counted as a failure, so removing an absent key reports Ok.
    for (int part = 0; part < 64; ++part) {
        if (!CredDeleteW(wide(target(key, part)).c_str(), CRED_TYPE_GENERIC, 0)) {
            if (GetLastError() != ERROR_NOT_FOUND) {
                status = Status::Unavailable;
            }
            if (part > 0) {
                break; // parts are consecutive: the first missing one ends them
            }
        }
    }
    return status;
}

void WindowsCredentialStore::read(const QString &key, ReadHandler handler)
{
    QByteArray secret;
    const Status status = readNow(key, secret);
    // Status and a copy of the secret are captured by value; with m_context as the receiver, the
    // call is dropped if the store is destroyed before the event loop runs it.
    QTimer::singleShot(0, &m_context, [handler, status, secret] {
        if (handler) {
            handler(status, secret);
        }
    });
}

void WindowsCredentialStore::write(const QString &key, const QByteArray &secret, WriteHandler handler)
{
    const Status status = writeNow(key, secret);
    QTimer::singleShot(0, &m_context, [handler, status] {
        if (handler) {
            handler(status);
        }
    });
}

void WindowsCredentialStore::remove(const QString &key, WriteHandler handler)
{
    const Status status = removeNow(key);
    QTimer::singleShot(0, &m_context, [handler, status] {
        if (handler) {
            handler(status);
        }
    });
}
