/*
 * Checks a detached Ed25519 signature with libsodium after decoding key and signature from strict
 * base64. Bad base64 or a wrong length yields an empty key or Unreadable, kept apart from
 * Mismatch, which means the bytes parsed but did not verify.
 */
#include "update/ManifestSignature.h"

#include <sodium.h>

namespace ManifestSignature {

namespace {

QByteArray strictBase64(const QByteArray &text)
{
    // Surrounding white space, a trailing newline included, is trimmed first; with
    // AbortOnBase64DecodingErrors any stray character fails the whole decode, which yields an
    // empty array.
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::Base64Encoding |
                                                                            QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? decoded.decoded : QByteArray();
}

} // namespace

QByteArray publicKeyFromBase64(const QString &text)
{
    const QByteArray key = strictBase64(text.toLatin1());
    // Only exactly 32 decoded bytes count as a key.
    return key.size() == kPublicKeyBytes ? key : QByteArray();
}

Check verify(const QByteArray &message, const QByteArray &signatureText, const QByteArray &publicKey)
{
    const QByteArray signature = strictBase64(signatureText);
    // sodium_init() must succeed before any libsodium call and may be called again; a negative
    // result is reported as Unreadable.
    if (signature.size() != kSignatureBytes || publicKey.size() != kPublicKeyBytes || sodium_init() < 0) {
        return Check::Unreadable;
    }
    // The call returns 0 only when the signature covers exactly these message bytes under this
    // key.
    const int result = crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                                   reinterpret_cast<const unsigned char *>(message.constData()),
                                                   static_cast<unsigned long long>(message.size()),
                                                   reinterpret_cast<const unsigned char *>(publicKey.constData()));
    return result == 0 ? Check::Valid : Check::Mismatch;
}

} // namespace ManifestSignature
