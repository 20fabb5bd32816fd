#pragma once

#include <QVariantList>
#include <QVariantMap>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The devices registered on the account, most recently seen first, each with its way to be removed, and a
// Refresh button. Filled by refreshDevices(); it sends nothing itself.
class DevicesPage : public QWidget {
    Q_OBJECT

public:
    explicit DevicesPage(QWidget *parent = nullptr);

    // Rebuilds the list: an invitation to sign in, an empty account, or one row per device.
    void refreshDevices(const QVariantList &devices, bool signedIn, const QString &thisDeviceId);
    // The outcome of the last device operation (a failure, a removal).
    void setStatus(const QString &text);

    // "Windows PC", "Linux PC" or "Android device", " (this PC)" for this installation, then " — " and the label.
    static QString deviceTitle(const QVariantMap &device, const QString &thisDeviceId);
    // When the device was last seen, in local time and the system's short format, or "unknown".
    static QString lastSeenText(const QVariant &lastSeenAt);

    QLabel *hintLabel() const { return m_hint; }
    QLabel *statusLabel() const { return m_status; }
    QVBoxLayout *deviceList() const { return m_list; }
    QPushButton *refreshButton() const { return m_refresh; }

signals:
    void refreshRequested();
    // The user confirmed the removal of a device.
    void removeRequested(const QString &deviceId);

private:
    QWidget *makeRow(const QVariantMap &device, const QString &thisDeviceId);
    void confirmRemoval(const QString &deviceId, const QString &title);

    QLabel *m_hint;
    QLabel *m_status;
    QVBoxLayout *m_list;
    QPushButton *m_refresh;
};
