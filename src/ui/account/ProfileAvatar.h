#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>

class CloudHttp;
class QNetworkAccessManager;
class QUrl;
class SupabaseClient;

// The picture on the profile button: the program's logo while signed out, the account's picture while signed
// in (downloaded over HTTPS, at most 5 MiB, cut to a circle), and the initials placeholder while there is no
// picture, while it loads, or when it cannot be had. A picture that arrives after the account's picture
// address has changed is dropped.
class ProfileAvatar : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kMaxPictureBytes = 5 * 1024 * 1024;

    enum class Kind { Logo, Placeholder, Picture };

    // Downloads go through `network` (null: none are made, the placeholder stands in).
    ProfileAvatar(const SupabaseClient &client, QNetworkAccessManager *network, const QPixmap &logo,
                  QObject *parent = nullptr);
    ~ProfileAvatar() override;

    // Brings the picture in line with the account; a download starts only for a new address.
    void refresh();

    const QPixmap &pixmap() const { return m_pixmap; }
    Kind kind() const { return m_kind; }
    // The picture address last requested or shown; empty while signed out or without a picture.
    const QString &shownUrl() const { return m_shownUrl; }

    // Pictures come only from HTTPS addresses with a host.
    bool isDownloadable(const QUrl &url) const;
    // Also plain HTTP to this computer's loopback address, for tests and local development.
    void setLoopbackHttpAllowed(bool allowed) { m_loopbackHttpAllowed = allowed; }
    CloudHttp &http() { return *m_http; }

signals:
    void pixmapChanged(const QPixmap &pixmap);
    // A download ended; `shown` is false when its result was dropped because the address had changed.
    void downloadEnded(const QString &url, bool shown);

private:
    void show(const QPixmap &pixmap, Kind kind);
    void showPlaceholder();
    void download(const QString &url);

    const SupabaseClient &m_client;
    CloudHttp *m_http = nullptr;
    QPixmap m_logo;
    QPixmap m_pixmap;
    Kind m_kind = Kind::Logo;
    QString m_shownUrl;
    bool m_loopbackHttpAllowed = false;
};
