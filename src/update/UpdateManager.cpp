#include "update/UpdateManager.h"

#include "net/ReplySize.h"
#include "net/SecureUrl.h"
#include "platform/InstallerLauncher.h"
#include "update/ManifestSignature.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QSettings>
#include <QTimer>
#include <QVersionNumber>
#include <utility>

namespace {

const QString kDefaultInstallerName = QStringLiteral("Glarewell-Setup.exe");
const QString kPublishedKey = QStringLiteral("updateManifestPublished");

QString wholeSeconds(int milliseconds)
{
    const int seconds = std::max(1, (milliseconds + 999) / 1000);
    return seconds == 1 ? UpdateManager::tr("1 second") : UpdateManager::tr("%n seconds", nullptr, seconds);
}

QString insecureMessage(const QUrl &url)
{
    return UpdateManager::tr("%1 is not a secure (https) address, so nothing was downloaded.")
        .arg(url.toDisplayString(QUrl::RemoveUserInfo));
}

// The manifest names the file; only its last part is used, so that no name can place the installer outside its
// folder ("../", an absolute path, a Windows path). A last part that is a path of its own for Qt (":name", one of
// Qt's resources) gives no name either: the installer then keeps the default one.
QString plainFileName(const QString &name)
{
    QString base = name.trimmed();
    base = base.mid(std::max(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\'))) + 1);
    if (base == QLatin1String(".") || base == QLatin1String("..") || QDir::isAbsolutePath(base)) {
        return QString();
    }
    return base;
}

bool isSuccessStatus(const QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status <= 299;
}

} // namespace

UpdateManager::UpdateManager(QNetworkAccessManager *network, const QUrl &baseUrl, QObject *parent)
    : QObject(parent), m_network(network), m_baseUrl(baseUrl),
      m_installerFolder(InstallerLauncher::defaultStagingFolder())
{
    // Every address is built by appending to the directory, so it must end in a slash.
    if (m_baseUrl.isValid() && !m_baseUrl.isEmpty() && !m_baseUrl.path().endsWith(QLatin1Char('/'))) {
        m_baseUrl.setPath(m_baseUrl.path() + QLatin1Char('/'));
    }
    m_manifestDeadline = new QTimer(this);
    m_manifestDeadline->setSingleShot(true);
    connect(m_manifestDeadline, &QTimer::timeout, this, [this] {
        if (QNetworkReply *reply = m_manifestReply.data()) {
            m_manifestFailure =
                tr("The update server did not answer within %1.").arg(wholeSeconds(m_manifestTimeoutMs));
            reply->abort();
        }
    });
    // A check that ends without an offer withdraws an earlier one (the publisher may have taken it back), unless
    // it is being downloaded: only what the last check accepted can be downloaded afterwards.
    const auto withdrawOffer = [this] {
        if (!m_downloadReply) {
            m_offeredVersion.clear();
            m_downloadUrl.clear();
            m_installerFileName.clear();
            m_expectedDigest.clear();
        }
    };
    connect(this, &UpdateManager::checkFailed, this, withdrawOffer);
    connect(this, &UpdateManager::upToDate, this, withdrawOffer);
    m_stallTimer = new QTimer(this);
    m_stallTimer->setSingleShot(true);
    connect(m_stallTimer, &QTimer::timeout, this, [this] {
        stopDownload(tr("The download stalled: no data arrived for %1.").arg(wholeSeconds(m_stallTimeoutMs)));
    });
}

UpdateManager::~UpdateManager()
{
    // Replies still in flight must not call back into a half-destroyed object; the partial file goes with m_file.
    for (QNetworkReply *reply : {m_manifestReply.data(), m_downloadReply.data()}) {
        if (reply) {
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
    }
}

QString UpdateManager::currentVersion()
{
    return QStringLiteral(GLAREWELL_VERSION);
}

bool UpdateManager::isNewer(const QString &candidate, const QString &current)
{
    return QVersionNumber::fromString(candidate) > QVersionNumber::fromString(current);
}

QUrl UpdateManager::configuredBaseUrl()
{
    if (!qEnvironmentVariableIsSet("GLAREWELL_UPDATE_BASE_URL")) {
        return QUrl(QStringLiteral(GLAREWELL_UPDATE_BASE_URL));
    }
    return QUrl(qEnvironmentVariable("GLAREWELL_UPDATE_BASE_URL").trimmed());
}

QByteArray UpdateManager::configuredPublicKey()
{
    const QString text = qEnvironmentVariableIsSet("GLAREWELL_UPDATE_PUBLIC_KEY")
                             ? qEnvironmentVariable("GLAREWELL_UPDATE_PUBLIC_KEY")
                             : QStringLiteral(GLAREWELL_UPDATE_PUBLIC_KEY);
    return ManifestSignature::publicKeyFromBase64(text);
}

QUrl UpdateManager::manifestUrl() const
{
    return m_baseUrl.isEmpty() ? QUrl() : m_baseUrl.resolved(QUrl(QStringLiteral("latest.json")));
}

QUrl UpdateManager::signatureUrl() const
{
    return m_baseUrl.isEmpty() ? QUrl() : m_baseUrl.resolved(QUrl(QStringLiteral("latest.json.sig")));
}

QString UpdateManager::installerPath() const
{
    const QString name = m_installerFileName.isEmpty() ? kDefaultInstallerName : m_installerFileName;
    return QDir(m_installerFolder).filePath(name);
}

QNetworkReply *UpdateManager::get(const QUrl &url, QString *failure)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Glarewell/%1").arg(currentVersion()));
    // Each redirect is looked at before it is followed: it may neither leave HTTPS nor lead anywhere insecure.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::redirected, this, [reply, failure](const QUrl &target) {
        const QUrl next = reply->url().resolved(target);
        const bool downgrade =
            reply->url().scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https");
        if (!downgrade && isSecureUrl(next)) {
            emit reply->redirectAllowed();
            return;
        }
        *failure = tr("The server redirected to %1, which is not a secure (https) address.")
                       .arg(next.toDisplayString(QUrl::RemoveUserInfo));
        reply->abort();
    });
    return reply;
}

void UpdateManager::checkForUpdates()
{
    if (m_manifestReply) {
        return;
    }
    emit checkStarted();
    const QUrl url = manifestUrl();
    if (!url.isValid() || url.isEmpty() || !m_network) {
        emit checkFailed(tr("No update server is configured."));
        return;
    }
    if (!isSecureUrl(url)) {
        emit checkFailed(insecureMessage(url));
        return;
    }
    if (m_publicKey.isEmpty()) {
        emit checkFailed(tr("This copy of Glarewell has no key to check updates with, so it does not "
                            "look for them."));
        return;
    }
    m_checkStage = CheckStage::Manifest;
    fetchCheckFile(url);
}

// The manifest and its signature: each small, each within the time-out.
void UpdateManager::fetchCheckFile(const QUrl &url)
{
    m_manifestFailure.clear();
    m_manifestReply = get(url, &m_manifestFailure);
    QNetworkReply *reply = m_manifestReply;
    // The manifest is small; a reply that announces or delivers more is not one.
    const auto checkSize = [this, reply] {
        if (m_manifestFailure.isEmpty() && replyExceeds(reply, m_manifestLimit)) {
            m_manifestFailure = tr("The update manifest is too large.");
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, checkSize);
    connect(reply, &QNetworkReply::readyRead, this, checkSize);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finishCheck(reply); });
    m_manifestDeadline->start(m_manifestTimeoutMs);
}

void UpdateManager::finishCheck(QNetworkReply *reply)
{
    m_manifestDeadline->stop();
    m_manifestReply = nullptr;
    reply->deleteLater();
    if (!m_manifestFailure.isEmpty()) {
        emit checkFailed(m_manifestFailure);
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_checkStage == CheckStage::Signature && status == 404) {
        emit checkFailed(tr("The update manifest is not signed."));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        emit checkFailed(reply->errorString());
        return;
    }
    if (m_checkStage == CheckStage::Manifest) {
        m_manifestBody = reply->readAll();
        m_checkStage = CheckStage::Signature;
        fetchCheckFile(signatureUrl());
        return;
    }
    verifyManifest(reply->readAll());
}

void UpdateManager::readCheckFiles(const QByteArray &manifest, const QByteArray &signature)
{
    m_manifestBody = manifest;
    verifyManifest(signature);
}

// Nothing of the manifest is read before its signature was found to be the publisher's.
void UpdateManager::verifyManifest(const QByteArray &signature)
{
    const QByteArray manifest = std::exchange(m_manifestBody, QByteArray());
    if (signature.trimmed().isEmpty()) {
        emit checkFailed(tr("The update manifest is not signed."));
        return;
    }
    if (ManifestSignature::verify(manifest, signature, m_publicKey) != ManifestSignature::Check::Valid) {
        emit checkFailed(tr("The update manifest's signature does not match."));
        return;
    }
    readManifest(manifest);
}

// A signed manifest may still be an old one served again (to offer a version with known faults): its
// "published" time must not be older than the newest accepted before, which is then remembered.
bool UpdateManager::acceptPublished(const QJsonObject &manifest)
{
    const QDateTime published =
        QDateTime::fromString(manifest.value(QLatin1String("published")).toString().trimmed(), Qt::ISODateWithMs);
    // Without a zone ("Z" or an offset) the time would move with the user's time zone.
    if (!published.isValid() || published.timeSpec() == Qt::LocalTime) {
        emit checkFailed(tr("The update manifest is missing its publication time."));
        return false;
    }
    qint64 seenMs = m_publishedSeenMs;
    if (m_store) {
        const QDateTime stored = QDateTime::fromString(m_store->value(kPublishedKey).toString(), Qt::ISODateWithMs);
        if (stored.isValid()) {
            seenMs = std::max(seenMs, stored.toMSecsSinceEpoch());
        }
    }
    const qint64 publishedMs = published.toMSecsSinceEpoch();
    if (publishedMs < seenMs) {
        emit checkFailed(tr("The update manifest is older than one already seen."));
        return false;
    }
    m_publishedSeenMs = publishedMs;
    if (m_store && publishedMs > seenMs) {
        m_store->setValue(kPublishedKey, published.toUTC().toString(Qt::ISODateWithMs));
        m_store->sync();
    }
    return true;
}

void UpdateManager::readManifest(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject()) {
        emit checkFailed(tr("The update manifest could not be read."));
        return;
    }
    const QJsonObject manifest = document.object();
    if (!acceptPublished(manifest)) {
        return;
    }
    const QString digest = manifest.value(QLatin1String("sha256")).toString().trimmed().toLower();
    if (digest.isEmpty()) {
        emit checkFailed(tr("The update manifest is missing a checksum."));
        return;
    }
    const QString version = manifest.value(QLatin1String("version")).toString().trimmed();
    if (version.isEmpty()) {
        emit checkFailed(tr("The update manifest is missing a version."));
        return;
    }
    if (!isNewer(version, currentVersion())) {
        emit upToDate(version);
        return;
    }
    const QString file = manifest.value(QLatin1String("file")).toString().trimmed();
    QString address = manifest.value(QLatin1String("url")).toString().trimmed();
    if (address.isEmpty()) {
        if (file.isEmpty()) {
            emit checkFailed(tr("The update manifest is missing a download."));
            return;
        }
        address = m_baseUrl.toString() + file;
    }
    // A relative address belongs to the download directory. Whatever it is, it must be as safe as the manifest.
    const QUrl url = m_baseUrl.resolved(QUrl(address));
    if (!isSecureUrl(url)) {
        emit checkFailed(insecureMessage(url));
        return;
    }
    m_offeredVersion = version;
    m_downloadUrl = url;
    m_installerFileName = plainFileName(file.isEmpty() ? url.fileName(QUrl::FullyDecoded) : file);
    m_expectedDigest = digest;
    emit updateAvailable(version, manifest.value(QLatin1String("notes")).toString(), url.toString());
}

void UpdateManager::downloadUpdate()
{
    if (m_downloadReply || m_downloadUrl.isEmpty()) {
        return;
    }
    if (!isSecureUrl(m_downloadUrl) || !m_network) {
        emit downloadFailed(insecureMessage(m_downloadUrl));
        return;
    }
    // The file is opened before anything is fetched, so that a folder that cannot take it costs no download.
    // QSaveFile writes beside the final path and renames only on commit, after the digest check.
    m_filePath = installerPath();
    m_file = std::make_unique<QSaveFile>(m_filePath);
    if (!QDir().mkpath(m_installerFolder) || !m_file->open(QIODevice::WriteOnly)) {
        m_file.reset();
        emit downloadFailed(tr("Could not save the installer to %1.").arg(QDir::toNativeSeparators(m_filePath)));
        return;
    }
    m_hash.reset();
    m_received = 0;
    m_downloadFailure.clear();
    m_downloadReply = get(m_downloadUrl, &m_downloadFailure);
    QNetworkReply *reply = m_downloadReply;
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (isSuccessStatus(reply) && announced.isValid() && announced.toLongLong() > m_installerLimit) {
            stopDownload(
                tr("The installer is larger than %1.").arg(QLocale::system().formattedDataSize(m_installerLimit)));
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, &UpdateManager::readDownload);
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        m_stallTimer->start(m_stallTimeoutMs);
        emit downloadProgress(received, total);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finishDownload(reply); });
    m_stallTimer->start(m_stallTimeoutMs);
}

void UpdateManager::readDownload()
{
    QNetworkReply *reply = m_downloadReply.data();
    if (!reply || !m_downloadFailure.isEmpty()) {
        return;
    }
    m_stallTimer->start(m_stallTimeoutMs);
    const QByteArray chunk = reply->readAll();
    // An error page is not the installer; the error itself is reported when the reply finishes.
    if (chunk.isEmpty() || !isSuccessStatus(reply)) {
        return;
    }
    m_received += chunk.size();
    if (m_received > m_installerLimit) {
        stopDownload(tr("The installer is larger than %1.").arg(QLocale::system().formattedDataSize(m_installerLimit)));
        return;
    }
    m_hash.addData(chunk);
    if (m_file->write(chunk) != chunk.size()) {
        stopDownload(tr("Could not save the installer to %1.").arg(QDir::toNativeSeparators(m_filePath)));
    }
}

void UpdateManager::stopDownload(const QString &failure)
{
    QNetworkReply *reply = m_downloadReply.data();
    if (reply && m_downloadFailure.isEmpty()) {
        m_downloadFailure = failure;
        reply->abort();
    }
}

void UpdateManager::finishDownload(QNetworkReply *reply)
{
    if (reply->error() == QNetworkReply::NoError) {
        readDownload(); // whatever arrived with the end of the reply
    }
    m_stallTimer->stop();
    m_downloadReply = nullptr;
    reply->deleteLater();
    // Without a commit the temporary file is removed and an earlier file at the path stays as it was.
    const std::unique_ptr<QSaveFile> file = std::move(m_file);
    if (!m_downloadFailure.isEmpty()) {
        emit downloadFailed(m_downloadFailure);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        emit downloadFailed(reply->errorString());
        return;
    }
    // No installer is handed on without a digest that matches.
    if (m_expectedDigest.isEmpty() || QString::fromLatin1(m_hash.result().toHex()) != m_expectedDigest) {
        file->cancelWriting();
        emit downloadFailed(tr("The downloaded installer failed its integrity check."));
        return;
    }
    if (!file->commit()) {
        emit downloadFailed(tr("Could not save the installer to %1.").arg(QDir::toNativeSeparators(m_filePath)));
        return;
    }
    emit downloadFinished(m_filePath);
}
