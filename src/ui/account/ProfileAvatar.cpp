/*
 * Keeps the profile button's picture in step with the SupabaseClient's account. refresh() chooses
 * the logo, the placeholder or a download; download() fetches through CloudHttp, and its callback
 * shows the circular picture or falls back to the placeholder. m_shownUrl records the address last
 * requested, so repeated refreshes never restart a download. The callback reads the client again,
 * so a late reply for an old address or after sign-out is dropped. Each change of picture goes
 * through show(), which emits pixmapChanged.
 */
#include "ui/account/ProfileAvatar.h"

#include "cloud/CloudHttp.h"
#include "cloud/SupabaseClient.h"
#include "net/SecureUrl.h"
#include "ui/account/AvatarPicture.h"

#include <QImage>
#include <QNetworkRequest>
#include <QUrl>

ProfileAvatar::ProfileAvatar(const SupabaseClient &client, QNetworkAccessManager *network, const QPixmap &logo,
                             QObject *parent)
    : QObject(parent), m_client(client), m_logo(logo), m_pixmap(logo)
{
    // Without a network manager m_http stays null, and refresh() then never downloads.
    if (network) {
        m_http = new CloudHttp(network, this);
        // Replies over kMaxPictureBytes (5 MiB) end the request.
        m_http->setReplyLimit(kMaxPictureBytes);
    }
}

ProfileAvatar::~ProfileAvatar() = default;

bool ProfileAvatar::isDownloadable(const QUrl &url) const
{
    // An address with no host fails here whatever its scheme, including a relative one.
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    // Plain http passes only while the loopback switch is on and isSecureUrl also accepts the
    // address.
    return url.scheme() == QLatin1String("https") ||
           (m_loopbackHttpAllowed && url.scheme() == QLatin1String("http") && isSecureUrl(url));
}

void ProfileAvatar::refresh()
{
    if (!m_client.isSignedIn()) {
        m_shownUrl.clear();
        show(m_logo, Kind::Logo);
        return;
    }
    const QString url = m_client.avatarUrl().trimmed();
    if (url.isEmpty()) {
        m_shownUrl.clear();
        showPlaceholder();
        return;
    }
    // The trimmed address is compared, so whitespace around an unchanged address never starts a
    // new download.
    if (url == m_shownUrl) {
        return; // shown already, or still on its way
    }
    m_shownUrl = url;
    // The placeholder goes up first, so it stands in while the download runs and stays when the
    // address is not downloadable.
    showPlaceholder();
    // StrictMode makes a malformed address an invalid QUrl, which isDownloadable rejects.
    if (m_http && isDownloadable(QUrl(url, QUrl::StrictMode))) {
        download(url);
    }
}

void ProfileAvatar::download(const QString &url)
{
    // The transport ends the request once more than the limit is announced or has arrived, and after its
    // time-out; either way the reply comes back without a status.
    m_http->send("GET", QNetworkRequest(QUrl(url, QUrl::StrictMode)), QByteArray(),
                 [this, url](const CloudReply &reply) {
                     // The address and sign-in state are read again at reply time. If either
                     // changed since the request, the body is ignored and the picture stays as
                     // refresh() last set it.
                     if (m_client.avatarUrl().trimmed() != url || !m_client.isSignedIn()) {
                         emit downloadEnded(url, false);
                         return;
                     }
                     QImage image;
                     // A failed reply and bytes that are no image both end on the placeholder, and
                     // both still report shown as true.
                     if (reply.succeeded() && image.loadFromData(reply.body)) {
                         show(AvatarPicture::circular(image), Kind::Picture);
                     } else {
                         showPlaceholder();
                     }
                     emit downloadEnded(url, true);
                 });
}

void ProfileAvatar::showPlaceholder()
{
    show(makeAvatarPlaceholder(AvatarPicture::placeholderName(m_client.displayName(), m_client.email())),
         Kind::Placeholder);
}

void ProfileAvatar::show(const QPixmap &pixmap, Kind kind)
{
    m_pixmap = pixmap;
    m_kind = kind;
    emit pixmapChanged(m_pixmap);
}
