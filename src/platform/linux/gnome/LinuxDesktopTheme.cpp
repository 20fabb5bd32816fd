// GLib's headers name struct members "signals"; they come before Qt defines that word.
#include <gio/gio.h>

#include "platform/linux/gnome/LinuxDesktopTheme.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

const char kSchema[] = "org.gnome.desktop.interface";
const char kKey[] = "color-scheme";

// The schema when it is installed and has the key (GNOME 42 and later); null otherwise. Looked up first, since
// GSettings ends the process on a schema or key it does not know.
GSettingsSchema *colourSchemeSchema()
{
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    GSettingsSchema *schema = source ? g_settings_schema_source_lookup(source, kSchema, TRUE) : nullptr;
    if (schema && !g_settings_schema_has_key(schema, kKey)) {
        g_settings_schema_unref(schema);
        return nullptr;
    }
    return schema;
}

} // namespace

LinuxDesktopTheme::LinuxDesktopTheme()
    : m_plasmaTool(QStandardPaths::findExecutable(QStringLiteral("plasma-apply-colorscheme")))
{
    GSettingsSchema *schema = colourSchemeSchema();
    m_switch = choose(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), schema != nullptr, !m_plasmaTool.isEmpty());
    if (schema) {
        g_settings_schema_unref(schema);
    }
}

LinuxDesktopTheme::Switch LinuxDesktopTheme::choose(const QString &currentDesktop, bool hasGSettingsKey,
                                                    bool hasPlasmaTool)
{
    const bool kde = currentDesktop.split(QLatin1Char(':')).contains(QStringLiteral("KDE"), Qt::CaseInsensitive);
    if (kde && hasPlasmaTool) {
        return Switch::Plasma;
    }
    if (hasGSettingsKey) {
        return Switch::GnomeSettings;
    }
    return hasPlasmaTool ? Switch::Plasma : Switch::None;
}

bool LinuxDesktopTheme::applyDarkTheme(bool dark)
{
    if (m_switch == Switch::Plasma) {
        // Not waited for: the tool may take a moment while Plasma repaints.
        return QProcess::startDetached(m_plasmaTool,
                                       {dark ? QStringLiteral("BreezeDark") : QStringLiteral("BreezeLight")});
    }
    if (m_switch != Switch::GnomeSettings) {
        return false;
    }
    GSettingsSchema *schema = colourSchemeSchema();
    if (!schema) {
        return false;
    }
    GSettings *settings = g_settings_new_full(schema, nullptr, nullptr);
    const bool written = g_settings_set_string(settings, kKey, dark ? "prefer-dark" : "default");
    // Written through before returning, so that the desktop (and a test) sees it at once.
    g_settings_sync();
    g_object_unref(settings);
    g_settings_schema_unref(schema);
    return written;
}
