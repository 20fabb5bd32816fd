#pragma once

#include <QObject>

typedef struct _GSettings GSettings;

// GNOME's do-not-disturb: the GSettings key org.gnome.desktop.notifications show-banners is false while it is on.
// Followed through the key's change signal, which GLib delivers from the main context that Qt's event loop runs
// on Linux. Without the schema (no GNOME schemas installed) do-not-disturb is simply never on.
class GnomeNotificationBanners final : public QObject {
    Q_OBJECT

public:
    explicit GnomeNotificationBanners(QObject *parent = nullptr);
    ~GnomeNotificationBanners() override;

    bool available() const { return m_settings != nullptr; }
    bool doNotDisturb() const { return m_doNotDisturb; }

signals:
    void changed(); // doNotDisturb() answers differently

private:
    static void keyChanged(GSettings *settings, const char *key, void *self);
    void read();

    GSettings *m_settings = nullptr;
    unsigned long m_handler = 0;
    bool m_doNotDisturb = false;
};
