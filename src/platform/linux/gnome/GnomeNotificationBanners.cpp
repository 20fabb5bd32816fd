// GLib's headers name struct members "signals"; they come before Qt defines that word.
#include <gio/gio.h>

#include "platform/linux/gnome/GnomeNotificationBanners.h"

#include <QAbstractEventDispatcher>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcQuiet, "glarewell.quiet", QtWarningMsg)

const char kSchema[] = "org.gnome.desktop.notifications";
const char kKey[] = "show-banners";

// The schema when it is installed with a boolean key; null otherwise. Looked up first, since GSettings ends the
// process on a schema or key it does not know.
GSettingsSchema *bannersSchema()
{
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    GSettingsSchema *schema = source ? g_settings_schema_source_lookup(source, kSchema, TRUE) : nullptr;
    if (!schema) {
        return nullptr;
    }
    bool boolean = false;
    if (g_settings_schema_has_key(schema, kKey)) {
        GSettingsSchemaKey *key = g_settings_schema_get_key(schema, kKey);
        boolean = g_variant_type_equal(g_settings_schema_key_get_value_type(key), G_VARIANT_TYPE_BOOLEAN);
        g_settings_schema_key_unref(key);
    }
    if (!boolean) {
        g_settings_schema_unref(schema);
        return nullptr;
    }
    return schema;
}

} // namespace

GnomeNotificationBanners::GnomeNotificationBanners(QObject *parent) : QObject(parent)
{
    GSettingsSchema *schema = bannersSchema();
    if (!schema) {
        qCDebug(lcQuiet) << "no" << kSchema << "schema; GNOME's do-not-disturb is not followed";
        return;
    }
    m_settings = g_settings_new_full(schema, nullptr, nullptr);
    g_settings_schema_unref(schema);
    // Change signals come from the main context of the thread that made the settings object; Qt's GLib event
    // dispatcher runs it. Under another dispatcher (QT_NO_GLIB) they would never come: the key is read once.
    const QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread());
    if (dispatcher && dispatcher->inherits("QEventDispatcherGlib")) {
        // Connected before the first read: GSettings reports changes only of keys read since.
        m_handler = g_signal_connect(m_settings, "changed::show-banners", G_CALLBACK(&keyChanged), this);
    } else {
        qCDebug(lcQuiet) << "Qt's event loop does not run GLib's; GNOME's do-not-disturb is read once";
    }
    m_doNotDisturb = !g_settings_get_boolean(m_settings, kKey);
}

GnomeNotificationBanners::~GnomeNotificationBanners()
{
    if (!m_settings) {
        return;
    }
    if (m_handler) {
        g_signal_handler_disconnect(m_settings, m_handler);
    }
    g_object_unref(m_settings);
}

void GnomeNotificationBanners::keyChanged(GSettings *, const char *, void *self)
{
    static_cast<GnomeNotificationBanners *>(self)->read();
}

void GnomeNotificationBanners::read()
{
    const bool doNotDisturb = !g_settings_get_boolean(m_settings, kKey);
    if (doNotDisturb == m_doNotDisturb) {
        return;
    }
    m_doNotDisturb = doNotDisturb;
    qCDebug(lcQuiet) << "GNOME's do-not-disturb" << (doNotDisturb ? "on" : "off");
    emit changed();
}
