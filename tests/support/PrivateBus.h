#pragma once

#include <QProcess>
#include <QString>

// A D-Bus daemon of the test's own (session configuration, a private address), so that fake desktop services
// can be offered without touching the user's buses. Stopped by stop() or when this goes.
class PrivateBus {
public:
    PrivateBus() = default;
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    // Starts the daemon and reads its address; false when dbus-daemon cannot be started or names no address.
    bool start();
    void stop();
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};
