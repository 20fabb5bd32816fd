#pragma once

#include <QList>
#include <QString>

// What this desktop lets the program do, service by service: the Settings page's "This desktop" card, the notice
// at the first start in a session that lacks something important, and the log line of each service's backend.
struct DesktopSupport {
    enum class Feature { Filter, Dimming, IdleTime, WindowInFront, Shortcuts, BreakKeyboard, Tray };
    enum class Level { Working, Limited, Unavailable };

    struct Service {
        Feature feature = Feature::Filter;
        Level level = Level::Working;
        QString backend; // what carries it, for the log ("XScreenSaver", "org.gnome.Mutter.IdleMonitor")
        QString note;    // what is missing and, where the user can change it, how; empty when it works
    };

    QString desktop; // the session as people name it ("GNOME on Wayland", "X11")
    QString key;     // stable short form for this session kind, for remembering a notice shown ("gnome-wayland")
    QList<Service> services;

    const Service *service(Feature feature) const;
    void set(Feature feature, Level level, const QString &backend, const QString &note = {});
    // Idle time, the filter and breaks that hold the keyboard: without them the program's core is wrong.
    bool lacksSomethingImportant() const;

    static QString featureName(Feature feature);
    static QString levelName(Level level);
    // One line per service for the log: "idle time: org.gnome.Mutter.IdleMonitor (working)".
    QString logText() const;
};
