#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>

class CloudSync;
class DevicesPage;
class ProfileAvatar;
class ProfileDialogs;
class QLabel;
class QNetworkAccessManager;
class QPushButton;
class QWidget;
class SupabaseClient;

// Everything the window shows of the account: the profile button (picture, tooltip, look), the account
// dialogs, the Cloud Sync card's status line, the Reports page's Refresh button and the Devices page. It
// follows the client's signals; it is created right after the client, before the cloud work, so that on
// sign-in the views show the account before anything else reacts. Views attached later are filled at once.
class AccountViews : public QObject {
    Q_OBJECT

public:
    // `avatarNetwork` carries the picture downloads only; `logo` is the button's picture while signed out.
    AccountViews(SupabaseClient &client, QNetworkAccessManager *avatarNetwork, const QPixmap &logo, QWidget *window);

    void setProfileButton(QPushButton *button);
    void setCloudStatusLabel(QLabel *label);
    void setReportsRefreshButton(QPushButton *button);
    // The device list and its status texts come from the cloud work, its status line texts too.
    void setCloudSync(CloudSync *sync);
    void setDevicesPage(DevicesPage *page);

    ProfileDialogs *dialogs() const { return m_dialogs; }
    ProfileAvatar *avatar() const { return m_avatar; }
    QString cloudStatus() const { return m_cloudStatus; }

public slots:
    void openProfileDialog();
    void updateProfileDialog();
    // Profile button, picture, Reports page's Refresh button and the Cloud Sync status line.
    void updateCloudUi();
    void refreshProfileAvatar();
    void updateDevicesUi();
    // The settings reset emptied the whole store, the session included: the account is signed out here as
    // well, so what the window shows matches what the next start will find.
    void endSessionAfterReset();

private:
    void setCloudStatus(const QString &text);

    SupabaseClient &m_client;
    ProfileDialogs *m_dialogs;
    ProfileAvatar *m_avatar;
    QPointer<QPushButton> m_profileButton;
    QPointer<QLabel> m_cloudStatusLabel;
    QPointer<QPushButton> m_reportsRefresh;
    QPointer<CloudSync> m_sync;
    QPointer<DevicesPage> m_devicesPage;
    QString m_cloudStatus;
};
