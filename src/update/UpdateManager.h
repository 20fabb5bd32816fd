#pragma once

#include <QCryptographicHash>
#include <QJsonObject>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;
class QNetworkRequest;
class QSettings;
class QSaveFile;
class QTimer;

// Finds new versions on the download server and fetches them. A check reads the small JSON manifest
// ("latest.json" in the download directory) and its signature ("latest.json.sig"): only a manifest signed with the
// publisher's key, not older than one accepted before and carrying a digest is used. Its version is compared with
// this one; a download streams the
// installer into a temporary file beside its final place while hashing it, and moves it there only once its
// SHA-256 digest matched. Only HTTPS is used (plain HTTP only to this computer, for tests), every transfer has a
// time-out and a size limit, and every outcome is reported through one of the signals.
class UpdateManager : public QObject {
    Q_OBJECT

public:
    static constexpr int kManifestTimeoutMs = 30000;
    static constexpr int kStallTimeoutMs = 60000;
    static constexpr qint64 kManifestLimit = 256 * 1024;
    static constexpr qint64 kInstallerLimit = 1024LL * 1024 * 1024;

    // `baseUrl` is the download directory; the manifest is "latest.json" in it.
    UpdateManager(QNetworkAccessManager *network, const QUrl &baseUrl, QObject *parent = nullptr);
    ~UpdateManager() override;

    static QString currentVersion();
    // Dotted versions compared segment by segment; with equal common segments the longer one is newer.
    static bool isNewer(const QString &candidate, const QString &current);
    // The download directory: GLAREWELL_UPDATE_BASE_URL from the environment when it is set (self-hosting,
    // tests; set but blank turns updates off), else the directory the program was built with.
    static QUrl configuredBaseUrl();
    // The publisher's public key: GLAREWELL_UPDATE_PUBLIC_KEY from the environment when it is set (base64 of 32
    // bytes; set but blank turns updates off), else the key the program was built with; empty when there is none.
    static QByteArray configuredPublicKey();

    QUrl baseUrl() const { return m_baseUrl; }
    QUrl manifestUrl() const;
    QUrl signatureUrl() const;
    // Whether checks can be made at all: a download directory and a key are known.
    bool isConfigured() const { return !manifestUrl().isEmpty() && !m_publicKey.isEmpty(); }

    // The key whose signature the manifest must carry (32 bytes); without one no check is made.
    void setPublicKey(const QByteArray &key) { m_publicKey = key; }
    QByteArray publicKey() const { return m_publicKey; }
    // The store that remembers the newest "published" time accepted ("updateManifestPublished"), so that an older
    // manifest is never taken again; without one only this run remembers.
    void setStore(QSettings *store) { m_store = store; }

    // Installers are saved in this folder (created when missing).
    void setInstallerFolder(const QString &folder) { m_installerFolder = folder; }
    QString installerFolder() const { return m_installerFolder; }
    // A check must be complete within this time.
    void setManifestTimeoutMs(int milliseconds) { m_manifestTimeoutMs = milliseconds; }
    // A download ends when no data arrived for this long.
    void setStallTimeoutMs(int milliseconds) { m_stallTimeoutMs = milliseconds; }
    void setManifestLimit(qint64 bytes) { m_manifestLimit = bytes; }
    void setInstallerLimit(qint64 bytes) { m_installerLimit = bytes; }

    bool isChecking() const { return m_manifestReply != nullptr; }
    bool isDownloading() const { return m_downloadReply != nullptr; }
    // What the last manifest with a newer version offered.
    QString offeredVersion() const { return m_offeredVersion; }
    QUrl downloadUrl() const { return m_downloadUrl; }
    QString installerFileName() const { return m_installerFileName; }
    QString expectedDigest() const { return m_expectedDigest; }
    // Where the offered installer is saved.
    QString installerPath() const;

    // Reads a manifest and its signature as a check that fetched both would: the signature first, then the
    // manifest, each outcome through the check's signals.
    void readCheckFiles(const QByteArray &manifest, const QByteArray &signature);

public slots:
    // Ignored while a check is in flight.
    void checkForUpdates();
    // Ignored while a download is in flight or when no download is offered.
    void downloadUpdate();

signals:
    void checkStarted();
    void updateAvailable(const QString &version, const QString &notes, const QString &downloadUrl);
    void upToDate(const QString &version);
    void checkFailed(const QString &message);
    // `total` is -1 or 0 while the size is unknown.
    void downloadProgress(qint64 received, qint64 total);
    void downloadFinished(const QString &localPath);
    void downloadFailed(const QString &message);

private:
    QNetworkReply *get(const QUrl &url, QString *failure);
    enum class CheckStage { Manifest, Signature };
    void fetchCheckFile(const QUrl &url);
    void finishCheck(QNetworkReply *reply);
    void verifyManifest(const QByteArray &signature);
    bool acceptPublished(const QJsonObject &manifest);
    void readManifest(const QByteArray &body);
    void readDownload();
    void finishDownload(QNetworkReply *reply);
    void stopDownload(const QString &failure);

    QPointer<QNetworkAccessManager> m_network;
    QUrl m_baseUrl;
    QString m_installerFolder;
    int m_manifestTimeoutMs = kManifestTimeoutMs;
    int m_stallTimeoutMs = kStallTimeoutMs;
    qint64 m_manifestLimit = kManifestLimit;
    qint64 m_installerLimit = kInstallerLimit;

    // Replies belong to the network manager, which may go first.
    QPointer<QNetworkReply> m_manifestReply; // the manifest's, then the signature's
    CheckStage m_checkStage = CheckStage::Manifest;
    QByteArray m_manifestBody;
    QByteArray m_publicKey;
    QSettings *m_store = nullptr;
    qint64 m_publishedSeenMs = 0; // the newest accepted in this run
    QString m_manifestFailure;    // set when the check was cut off by this side
    QTimer *m_manifestDeadline = nullptr;

    QPointer<QNetworkReply> m_downloadReply;
    QString m_downloadFailure; // set when the download was cut off by this side
    QTimer *m_stallTimer = nullptr;
    std::unique_ptr<QSaveFile> m_file;
    QString m_filePath;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    qint64 m_received = 0;

    QString m_offeredVersion;
    QUrl m_downloadUrl;
    QString m_installerFileName;
    QString m_expectedDigest;
};
