// The update check's two files: the input is the manifest, then (after a line "--sig--") the signature text. The
// first byte chooses whether the signature is taken as given (the check must refuse nearly all of them) or replaced
// by the harness's own valid signature of the manifest, so that the manifest's reading is reached too.
#include "FuzzSupport.h"
#include "update/ManifestSignature.h"
#include "update/UpdateManager.h"

#include <QFileInfo>
#include <cstdlib>
#include <sodium.h>

namespace {

struct KeyPair {
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    KeyPair()
    {
        unsigned char seed[crypto_sign_SEEDBYTES] = {7};
        if (sodium_init() < 0 || crypto_sign_seed_keypair(publicKey, secretKey, seed) != 0) {
            std::abort();
        }
    }
};

QByteArray signatureOf(const QByteArray &manifest, const KeyPair &keys)
{
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char *>(manifest.constData()),
                         static_cast<unsigned long long>(manifest.size()), keys.secretKey);
    return QByteArray(reinterpret_cast<const char *>(signature), crypto_sign_BYTES).toBase64();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    static const KeyPair keys;
    if (size == 0) {
        return 0;
    }
    const bool signHere = (data[0] & 1) != 0;
    QByteArray manifest;
    QByteArray signature;
    FuzzSupport::split(FuzzSupport::bytes(data + 1, size - 1), QByteArrayLiteral("\n--sig--\n"), manifest, signature);
    if (signHere) {
        signature = signatureOf(manifest, keys);
    }
    const QByteArray publicKey(reinterpret_cast<const char *>(keys.publicKey), crypto_sign_PUBLICKEYBYTES);
    (void)ManifestSignature::verify(manifest, signature, publicKey);
    (void)ManifestSignature::publicKeyFromBase64(QString::fromLatin1(signature));

    UpdateManager manager(nullptr, QUrl(QStringLiteral("https://downloads.example.com/glarewell/")));
    manager.setPublicKey(publicKey);
    const QString folder = QStringLiteral("/nonexistent/glarewell-installers");
    manager.setInstallerFolder(folder);
    manager.readCheckFiles(manifest, signature);
    // Whatever the manifest names, the installer is saved in the installer folder and nowhere else.
    if (QFileInfo(manager.installerPath()).absolutePath() != folder) {
        std::abort();
    }
    return 0;
}
