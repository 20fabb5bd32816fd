#pragma once

#include <QByteArray>
#include <QString>

class RecordingHttpServer;

// A publisher's key pair made for one test: signs update manifests the way tools/sign-manifest does (Ed25519 over
// the exact bytes, standard base64 on one line) and serves them with their signature.
class ManifestSigner {
public:
    ManifestSigner();

    QByteArray publicKey() const { return m_publicKey; }
    QString publicKeyBase64() const { return QString::fromLatin1(m_publicKey.toBase64()); }
    // The signature file's text for these bytes.
    QByteArray signatureText(const QByteArray &manifest) const;
    // Routes GET `path` to the manifest and GET `path`.sig to its signature.
    void serve(RecordingHttpServer &server, const QByteArray &path, const QByteArray &manifest, int status = 200) const;

private:
    QByteArray m_publicKey;
    QByteArray m_secretKey;
};
