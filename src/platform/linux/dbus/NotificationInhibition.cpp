/*
 * Follows whether the notification server says it is inhibited, from three sources: a Get at
 * start, PropertiesChanged signals and owner changes of the service name. m_question numbers each
 * question and each piece of news, so a Get reply counts only if nothing newer happened since it
 * was sent. Every result goes through set(), which emits changed() only when the value actually
 * flips.
 */
#include "platform/linux/dbus/NotificationInhibition.h"

#include "platform/linux/dbus/SessionBuses.h"

#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcQuiet, "glarewell.quiet", QtWarningMsg)

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kProperty = QStringLiteral("Inhibited");

// Only a real boolean true counts; a value of any other type, such as the string "true", counts as
// not inhibited.
bool isTrue(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<bool>() && value.toBool();
}

} // namespace

NotificationInhibition::NotificationInhibition(const QDBusConnection &bus, QObject *parent)
    : QObject(parent), m_bus(bus), m_owner(kService, bus, QDBusServiceWatcher::WatchForOwnerChange)
{
    connect(&m_owner, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                // An empty new owner means the name was given up and no server holds it.
                if (newOwner.isEmpty()) {
                    ++m_question; // a server that quit inhibits nothing, whatever it was about to answer
                    set(false);
                } else {
                    // The new owner is another program whose value may differ, so it is asked
                    // afresh.
                    ask();
                }
            });
    // Bound to the service's name: QtDBus follows whichever program owns it.
    m_bus.connect(kService, kPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                  SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    // The first reading; until its answer arrives inhibited() stays false.
    ask();
}

void NotificationInhibition::ask()
{
    QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath, kProperties, QStringLiteral("Get"));
    get.setArguments({kInterface, kProperty});
    get.setAutoStartService(false);
    // The number taken here is checked when the reply comes: a Get numbered 3 is ignored if a
    // signal or owner change has since raised m_question to 4.
    const quint64 question = ++m_question;
    SessionBuses::onReply(m_bus.asyncCall(get), this, [this, question](const QDBusPendingCall &answer) {
        if (question != m_question) {
            return;
        }
        // An error (no server, no such property) is the ordinary answer of most desktops.
        const QDBusPendingReply<QDBusVariant> reply(answer);
        set(reply.isValid() && isTrue(reply.value().variant()));
    });
}

void NotificationInhibition::propertiesChanged(const QString &interface, const QVariantMap &changedProperties,
                                               const QStringList &invalidated)
{
    // The match is on the Properties interface, so changes of the server's other interfaces arrive
    // here as well and are skipped.
    if (interface != kInterface) {
        return;
    }
    const auto value = changedProperties.constFind(kProperty);
    if (value != changedProperties.cend()) {
        ++m_question; // newer than any answer still on its way
        set(isTrue(value.value()));
    } else if (invalidated.contains(kProperty)) {
        // Invalidated means the value changed without being sent along, so it has to be fetched.
        ask();
    }
}

void NotificationInhibition::set(bool inhibited)
{
    // Equal repeated values emit nothing.
    if (inhibited == m_inhibited) {
        return;
    }
    m_inhibited = inhibited;
    qCDebug(lcQuiet) << "the notification server's do-not-disturb" << (inhibited ? "on" : "off");
    emit changed();
}
