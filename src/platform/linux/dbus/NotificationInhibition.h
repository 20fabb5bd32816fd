#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// The notification server's do-not-disturb: the `Inhibited` property of org.freedesktop.Notifications, which some
// servers offer (KDE Plasma's, for one). Read with an asynchronous Properties.Get, kept up to date through
// PropertiesChanged, and asked again whenever another program takes the name. A server without the property, or
// none at all, inhibits nothing. The question never starts a server (no D-Bus activation).
class NotificationInhibition final : public QObject {
    Q_OBJECT

public:
    explicit NotificationInhibition(const QDBusConnection &bus, QObject *parent = nullptr);

    bool inhibited() const { return m_inhibited; }

signals:
    void changed(); // inhibited() answers differently

private slots:
    void propertiesChanged(const QString &interface, const QVariantMap &changedProperties,
                           const QStringList &invalidated);

private:
    void ask();
    void set(bool inhibited);

    QDBusConnection m_bus;
    QDBusServiceWatcher m_owner;
    quint64 m_question = 0; // number of the newest question or news; an answer to an older one is stale
    bool m_inhibited = false;
};
