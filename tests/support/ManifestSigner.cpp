/*
 * Holds a fresh Ed25519 key pair made with libsodium when the signer is constructed. It signs
 * manifest bytes as detached signatures. `serve` puts a manifest and its base64 signature on two
 * routes of the test server, so update code can fetch both and check them against `publicKey`.
 */
#include "ManifestSigner.h"

#include "RecordingHttpServer.h"

#include <sodium.h>

ManifestSigner::ManifestSigner()
    : m_publicKey(crypto_sign_PUBLICKEYBYTES, '\0'), m_secretKey(crypto_sign_SECRETKEYBYTES, '\0')
{
    // sodium_init returns 1 when the library was already initialised, so any non-negative result
    // allows key generation.
    if (sodium_init() >= 0) {
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(m_publicKey.data()),
                            reinterpret_cast<unsigned char *>(m_secretKey.data()));
    }
}

QByteArray ManifestSigner::signatureText(const QByteArray &manifest) const
{
    QByteArray signature(crypto_sign_BYTES, '\0');
    // A detached signature is always crypto_sign_BYTES long, so the signature length output is not
    // needed and passed as null.
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char *>(manifest.constData()),
                         static_cast<unsigned long long>(manifest.size()),
                         reinterpret_cast<const unsigned char *>(m_secretKey.constData()));
    // The trailing newline matches a one-line signature file.
    return signature.toBase64() + '\n';
}

void ManifestSigner::serve(RecordingHttpServer &server, const QByteArray &path, const QByteArray &manifest,
                           int status) const
{
    server.route("GET", path, status, manifest);
    // The signature route always answers 200, even when the manifest route is given an error
    // status.
    server.route("GET", path + ".sig", 200, signatureText(manifest));
}
