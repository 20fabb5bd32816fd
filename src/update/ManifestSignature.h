#pragma once

#include <QByteArray>
#include <QString>

// The publisher's signature over the update manifest: Ed25519, the 64-byte signature of the manifest's exact bytes,
// published as standard base64 on one line beside it. Everything cryptographic the update check needs is here, so
// that another system's build has one small place to provide it.
namespace ManifestSignature {

enum class Check { Valid, Unreadable, Mismatch };

constexpr int kPublicKeyBytes = 32;
constexpr int kSignatureBytes = 64;

// The 32-byte key from its standard base64 text (surrounding white space ignored); empty when it is not one.
QByteArray publicKeyFromBase64(const QString &text);
// Whether `signatureText` (base64, surrounding white space ignored) is the key's signature of `message`.
Check verify(const QByteArray &message, const QByteArray &signatureText, const QByteArray &publicKey);

} // namespace ManifestSignature
