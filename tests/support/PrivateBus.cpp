/*
 * Starts a private dbus-daemon as a child process and reads the bus address it prints on its first
 * line. The daemon is terminated in `stop`, and again from the destructor. Repeated stops do
 * nothing once it has exited.
 */
#include "PrivateBus.h"

PrivateBus::~PrivateBus()
{
    stop();
}

bool PrivateBus::start()
{
    // --print-address=1 writes the address to stdout. --nofork keeps the daemon as this child, so
    // terminating it ends the bus.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted()) {
        return false;
    }
    // Waits until a full line is buffered, or until a 10-second wait brings no data. In that case
    // the address read below is empty.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    return !m_address.isEmpty();
}

void PrivateBus::stop()
{
    if (m_daemon.state() != QProcess::NotRunning) {
        // Asks the daemon to exit and waits for it to finish.
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }
}
