// sign-manifest: the publisher's side of signed updates.
//
//   sign-manifest keygen SECRET_KEY_FILE        make a key pair; the secret key goes into the file (owner only),
//                                               the public key (for GLAREWELL_UPDATE_PUBLIC_KEY) is printed
//   sign-manifest public-key SECRET_KEY_FILE    print the public key of a key file
//   sign-manifest sign SECRET_KEY_FILE MANIFEST [SIGNATURE_FILE]
//                                               sign the exact bytes of MANIFEST; the signature (standard base64 on
//                                               one line) goes to SIGNATURE_FILE, by default MANIFEST.sig
//
// The key file holds the 64-byte Ed25519 secret key (which contains the public key) as standard base64.

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <cstdio>
#include <sodium.h>
#include <sys/stat.h>

namespace {

int usage()
{
    std::fputs("usage: sign-manifest keygen SECRET_KEY_FILE\n"
               "       sign-manifest public-key SECRET_KEY_FILE\n"
               "       sign-manifest sign SECRET_KEY_FILE MANIFEST [SIGNATURE_FILE]\n",
               stderr);
    return 2;
}

int fail(const QString &message)
{
    std::fprintf(stderr, "sign-manifest: %s\n", qPrintable(message));
    return 1;
}

bool readAll(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    bytes = file.readAll();
    return true;
}

bool writeAll(const QString &path, const QByteArray &bytes, bool ownerOnly)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        return false;
    }
    return file.write(bytes) == bytes.size() && file.commit();
}

bool readSecretKey(const QString &path, QByteArray &secret)
{
    QByteArray text;
    if (!readAll(path, text)) {
        return false;
    }
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != crypto_sign_SECRETKEYBYTES) {
        return false;
    }
    secret = decoded.decoded;
    return true;
}

QByteArray publicKeyOf(const QByteArray &secret)
{
    QByteArray publicKey(crypto_sign_PUBLICKEYBYTES, '\0');
    crypto_sign_ed25519_sk_to_pk(reinterpret_cast<unsigned char *>(publicKey.data()),
                                 reinterpret_cast<const unsigned char *>(secret.constData()));
    return publicKey;
}

} // namespace

int main(int argc, char *argv[])
{
    // Every file this tool creates (the secret key above all) is its owner's alone from the moment it exists.
    umask(077);
    if (sodium_init() < 0) {
        return fail(QStringLiteral("libsodium could not be initialised"));
    }
    if (argc < 3) {
        return usage();
    }
    const QString command = QString::fromLocal8Bit(argv[1]);
    const QString keyFile = QString::fromLocal8Bit(argv[2]);
    const bool known = ((command == QLatin1String("keygen") || command == QLatin1String("public-key")) && argc == 3) ||
                       (command == QLatin1String("sign") && (argc == 4 || argc == 5));
    if (!known) {
        return usage();
    }

    if (command == QLatin1String("keygen") && argc == 3) {
        if (QFile::exists(keyFile)) {
            return fail(QStringLiteral("%1 exists; a key file is never overwritten").arg(keyFile));
        }
        QByteArray publicKey(crypto_sign_PUBLICKEYBYTES, '\0');
        QByteArray secret(crypto_sign_SECRETKEYBYTES, '\0');
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey.data()),
                            reinterpret_cast<unsigned char *>(secret.data()));
        const bool written = writeAll(keyFile, secret.toBase64() + '\n', true);
        sodium_memzero(secret.data(), static_cast<size_t>(secret.size()));
        if (!written) {
            return fail(QStringLiteral("could not write %1").arg(keyFile));
        }
        std::printf("%s\n", publicKey.toBase64().constData());
        return 0;
    }

    QByteArray secret;
    if (!readSecretKey(keyFile, secret)) {
        return fail(QStringLiteral("%1 is not a key file made by sign-manifest keygen").arg(keyFile));
    }
    if (command == QLatin1String("public-key") && argc == 3) {
        std::printf("%s\n", publicKeyOf(secret).toBase64().constData());
        return 0;
    }
    if (command == QLatin1String("sign") && (argc == 4 || argc == 5)) {
        const QString manifestPath = QString::fromLocal8Bit(argv[3]);
        const QString signaturePath =
            argc == 5 ? QString::fromLocal8Bit(argv[4]) : manifestPath + QStringLiteral(".sig");
        QByteArray manifest;
        if (!readAll(manifestPath, manifest)) {
            return fail(QStringLiteral("could not read %1").arg(manifestPath));
        }
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(manifest.constData()),
                             static_cast<unsigned long long>(manifest.size()),
                             reinterpret_cast<const unsigned char *>(secret.constData()));
        if (!writeAll(signaturePath, signature.toBase64() + '\n', false)) {
            return fail(QStringLiteral("could not write %1").arg(signaturePath));
        }
        return 0;
    }
    return usage();
}
