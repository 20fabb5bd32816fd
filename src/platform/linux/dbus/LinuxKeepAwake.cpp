#include "platform/linux/dbus/LinuxKeepAwake.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kLogindService = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kLogindManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kApplicationName = QStringLiteral("Glarewell");

QDBusPendingCall noCall()
{
    return QDBusPendingCall::fromError(QDBusError());
}

} // namespace

LinuxKeepAwake::LinuxKeepAwake() = default;

LinuxKeepAwake::LinuxKeepAwake(const QDBusConnection &sessionBus, const QDBusConnection &systemBus)
    : m_buses(sessionBus, systemBus)
{}

LinuxKeepAwake::~LinuxKeepAwake()
{
    release();
    if (m_pending) {
        releaseWhenAnswered();
    }
}

void LinuxKeepAwake::inhibit(const QString &reason)
{
    m_wanted = true;
    if (m_pending || m_cookie != 0 || m_lock.isValid()) {
        return; // one inhibition at a time is enough
    }
    m_reason = reason;
    m_pending = true;
    QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService,
                                                       QStringLiteral("Inhibit"));
    call << kApplicationName << reason;
    m_inFlight = m_buses.session().asyncCall(call);
    m_inFlightToScreenSaver = true;
    SessionBuses::onReply(m_inFlight, &m_context, [this](const QDBusPendingCall &answer) {
        const QDBusPendingReply<uint> reply = answer;
        if (reply.isError()) {
            inhibitThroughLogind();
            return;
        }
        m_pending = false;
        m_inFlight = noCall();
        m_cookie = reply.value();
        if (!m_wanted) {
            dropInhibition(); // released while the request was on its way
        }
    });
}

void LinuxKeepAwake::inhibitThroughLogind()
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(kLogindService, kLogindPath, kLogindManager, QStringLiteral("Inhibit"));
    call << QStringLiteral("idle") << kApplicationName << m_reason << QStringLiteral("block");
    m_inFlight = m_buses.system().asyncCall(call);
    m_inFlightToScreenSaver = false;
    SessionBuses::onReply(m_inFlight, &m_context, [this](const QDBusPendingCall &answer) {
        m_pending = false;
        m_inFlight = noCall(); // the reply holds a copy of the lock's descriptor
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = answer;
        if (reply.isError()) {
            return; // no service answered: the screen simply may blank
        }
        m_lock = reply.value();
        if (!m_wanted) {
            dropInhibition();
        }
    });
}

void LinuxKeepAwake::release()
{
    m_wanted = false;
    dropInhibition();
}

void LinuxKeepAwake::dropInhibition()
{
    if (m_cookie != 0) {
        QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService,
                                                           QStringLiteral("UnInhibit"));
        call << m_cookie;
        m_buses.session().asyncCall(call);
        m_cookie = 0;
    }
    // Closing our copy of the descriptor ends the logind inhibitor.
    m_lock = QDBusUnixFileDescriptor();
}

void LinuxKeepAwake::releaseWhenAnswered()
{
    // Going away while the request is on its way: whatever it grants must still be given back, or the screen
    // would never blank again for as long as the program runs. A logind lock ends by itself when its reply,
    // which holds the descriptor, is dropped; a screen saver cookie has to be handed back.
    if (!m_inFlightToScreenSaver) {
        return;
    }
    auto *watcher = new QDBusPendingCallWatcher(m_inFlight);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [bus = m_buses.session()](QDBusPendingCallWatcher *answer) mutable {
                         const QDBusPendingReply<uint> reply = *answer;
                         if (!reply.isError()) {
                             QDBusMessage call =
                                 QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath,
                                                                kScreenSaverService, QStringLiteral("UnInhibit"));
                             call << reply.value();
                             bus.asyncCall(call);
                         }
                         answer->deleteLater();
                     });
}
