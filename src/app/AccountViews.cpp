/*
 * Keeps the window's account widgets in step with the cloud client's sign-in state and the sync's
 * device list. The profile button, status label, reports refresh button, devices page and sync are
 * handed in through setters after construction; until then each is unset and every update skips
 * it, and each setter refreshes the views at once so a late widget shows the current state. Each
 * client signal that changes the session refreshes the profile button, status text and profile
 * dialog, and sign-out also empties the devices page.
 */
#include "app/AccountViews.h"

#include "app/pages/DevicesPage.h"
#include "app/runtime/CloudSync.h"
#include "cloud/SupabaseClient.h"
#include "ui/account/ProfileAvatar.h"
#include "ui/account/ProfileDialogs.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {

// Profile button looks: translucent white with a purple hover while signed out, green while signed
// in; updateCloudUi picks one on every state change.
const QString kSignedOutLook = QStringLiteral(
    "QPushButton#ProfileButton { background: rgba(255,255,255,0.12); border: 1px solid rgba(255,255,255,0.24); "
    "border-radius: 23px; padding: 4px; }QPushButton#ProfileButton:hover { background: rgba(132,72,198,0.65); "
    "border-color: rgba(201,145,255,0.85); }");
const QString kSignedInLook = QStringLiteral(
    "QPushButton#ProfileButton { background: rgba(73,255,136,0.16); border: 1px solid rgba(73,255,136,0.8); "
    "border-radius: 23px; padding: 4px; }QPushButton#ProfileButton:hover { background: rgba(73,255,136,0.28); }");

} // namespace

// The dialogs are parented to the window and the avatar to this object, which is itself parented
// to the window, so all of them are destroyed with it.
AccountViews::AccountViews(SupabaseClient &client, QNetworkAccessManager *avatarNetwork, const QPixmap &logo,
                           QWidget *window)
    : QObject(window), m_client(client), m_dialogs(new ProfileDialogs(client, window)),
      m_avatar(new ProfileAvatar(client, avatarNetwork, logo, this))
{
    // A picture that arrives before setProfileButton is not lost: setProfileButton reads the
    // avatar's current pixmap.
    connect(m_avatar, &ProfileAvatar::pixmapChanged, this, [this](const QPixmap &pixmap) {
        if (m_profileButton) {
            m_profileButton->setIcon(QIcon(pixmap));
        }
    });

    using C = SupabaseClient;
    connect(&m_client, &C::signedIn, this, [this] {
        updateCloudUi();
        updateProfileDialog();
    });
    connect(&m_client, &C::profileUpdated, this, [this] {
        updateCloudUi();
        updateProfileDialog();
    });
    // The failure message is set after updateCloudUi, which writes its own signed-out status text;
    // in the other order the message would be overwritten.
    connect(&m_client, &C::authFailed, this, [this](const QString &message) {
        updateCloudUi();
        updateProfileDialog();
        m_dialogs->showAuthFailure(message);
        setCloudStatus(message);
    });
    connect(&m_client, &C::registrationPending, this, [this](const QString &email) {
        updateProfileDialog();
        m_dialogs->showRegistrationPending(email);
    });
    // The devices status is cleared first, so the page shows no stale text next to its now empty
    // list.
    connect(&m_client, &C::signedOut, this, [this] {
        if (m_devicesPage) {
            m_devicesPage->setStatus(QString());
        }
        updateDevicesUi();
        updateCloudUi();
        updateProfileDialog();
    });
}

void AccountViews::setProfileButton(QPushButton *button)
{
    m_profileButton = button;
    button->setIcon(QIcon(m_avatar->pixmap()));
    connect(button, &QPushButton::clicked, this, &AccountViews::openProfileDialog);
    updateCloudUi();
}

void AccountViews::setCloudStatusLabel(QLabel *label)
{
    m_cloudStatusLabel = label;
    updateCloudUi();
}

void AccountViews::setReportsRefreshButton(QPushButton *button)
{
    m_reportsRefresh = button;
    updateCloudUi();
}

// Device status text reaches the page only while a page is set; setDevicesPage reads the sync's
// current status to catch up.
void AccountViews::setCloudSync(CloudSync *sync)
{
    m_sync = sync;
    connect(sync, &CloudSync::cloudStatusChanged, this, &AccountViews::setCloudStatus);
    connect(sync, &CloudSync::devicesChanged, this, &AccountViews::updateDevicesUi);
    connect(sync, &CloudSync::devicesStatusChanged, this, [this](const QString &text) {
        if (m_devicesPage) {
            m_devicesPage->setStatus(text);
        }
    });
    updateDevicesUi();
}

void AccountViews::setDevicesPage(DevicesPage *page)
{
    m_devicesPage = page;
    connect(page, &DevicesPage::refreshRequested, &m_client, &SupabaseClient::fetchDeviceState);
    connect(page, &DevicesPage::removeRequested, &m_client, &SupabaseClient::removeDevice);
    if (m_sync) {
        page->setStatus(m_sync->devicesStatus());
    }
    updateDevicesUi();
}

void AccountViews::openProfileDialog()
{
    m_dialogs->open();
}

void AccountViews::updateProfileDialog()
{
    m_dialogs->update();
}

void AccountViews::updateCloudUi()
{
    const bool signedIn = m_client.isSignedIn();
    if (m_profileButton) {
        m_profileButton->setToolTip(signedIn ? tr("Signed in as %1").arg(m_client.email())
                                             : tr("Profile · sign in or create an account"));
        m_profileButton->setStyleSheet(signedIn ? kSignedInLook : kSignedOutLook);
    }
    refreshProfileAvatar();
    if (m_reportsRefresh) {
        m_reportsRefresh->setEnabled(signedIn);
    }
    if (!signedIn) {
        setCloudStatus(tr("Not signed in. Open Manage profile to connect your Android and cloud account."));
        return;
    }
    const QString name = m_client.displayName().isEmpty() ? m_client.email() : m_client.displayName();
    setCloudStatus(tr("Signed in as %1 (%2). Today's Eye Report syncs automatically.").arg(name, m_client.email()));
}

void AccountViews::refreshProfileAvatar()
{
    m_avatar->refresh(); // a new picture reaches the button through pixmapChanged
}

void AccountViews::updateDevicesUi()
{
    DevicesPage *page = m_devicesPage.data();
    if (!page) {
        return;
    }
    const bool signedIn = m_client.isSignedIn();
    QVariantList devices;
    // Devices are listed only when signed in and a sync is set; otherwise the page receives an
    // empty list.
    if (const CloudSync *sync = m_sync.data(); sync && signedIn) {
        devices = sync->devices();
    }
    page->refreshDevices(devices, signedIn, m_client.deviceId());
}

void AccountViews::endSessionAfterReset()
{
    if (m_client.isSignedIn()) {
        m_client.signOut();
    }
}

// The text is remembered even while no label is set.
void AccountViews::setCloudStatus(const QString &text)
{
    m_cloudStatus = text;
    if (m_cloudStatusLabel) {
        m_cloudStatusLabel->setText(text);
    }
}
