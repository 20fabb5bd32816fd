/*
 * Keeps one entry per desktop feature and turns the list into names for the Settings card and
 * lines for the log. set() replaces an existing entry in place, so as long as entries are added
 * only through it each feature appears once. service() returns a pointer into the list, which is
 * valid only until the list next grows. lacksSomethingImportant() looks at just the three core
 * features.
 */
#include "platform/DesktopSupport.h"

#include <QCoreApplication>

const DesktopSupport::Service *DesktopSupport::service(Feature feature) const
{
    // A linear scan where the first entry with this feature wins; nullptr means the feature was
    // never recorded, and callers must check for it.
    for (const Service &entry : services) {
        if (entry.feature == feature) {
            return &entry;
        }
    }
    return nullptr;
}

void DesktopSupport::set(Feature feature, Level level, const QString &backend, const QString &note)
{
    // An existing entry is updated where it stands, so the feature keeps the place it had in the
    // list and in the log; only a feature never set is appended.
    for (Service &entry : services) {
        if (entry.feature == feature) {
            entry.level = level;
            entry.backend = backend;
            entry.note = note;
            return;
        }
    }
    services.append(Service{feature, level, backend, note});
}

bool DesktopSupport::lacksSomethingImportant() const
{
    for (const Service &entry : services) {
        // Limited still counts as present: only Unavailable on idle time, the filter or
        // keyboard-holding breaks gives true, while Dimming Unavailable alone gives false.
        const bool important = entry.feature == Feature::IdleTime || entry.feature == Feature::Filter ||
                               entry.feature == Feature::BreakKeyboard;
        if (important && entry.level == Level::Unavailable) {
            return true;
        }
    }
    return false;
}

QString DesktopSupport::featureName(Feature feature)
{
    switch (feature) {
    case Feature::Filter:
        return QCoreApplication::translate("DesktopSupport", "Screen filter");
    case Feature::Dimming:
        return QCoreApplication::translate("DesktopSupport", "Dimming");
    case Feature::IdleTime:
        return QCoreApplication::translate("DesktopSupport", "Idle time");
    case Feature::WindowInFront:
        return QCoreApplication::translate("DesktopSupport", "Window in front");
    case Feature::Shortcuts:
        return QCoreApplication::translate("DesktopSupport", "Shortcuts");
    case Feature::BreakKeyboard:
        return QCoreApplication::translate("DesktopSupport", "Breaks that hold the keyboard");
    case Feature::Tray:
        return QCoreApplication::translate("DesktopSupport", "Tray icon");
    }
    // Reached only for a value outside the enum, which gets an empty name.
    return {};
}

QString DesktopSupport::levelName(Level level)
{
    switch (level) {
    case Level::Working:
        return QCoreApplication::translate("DesktopSupport", "Working");
    case Level::Limited:
        return QCoreApplication::translate("DesktopSupport", "Limited");
    case Level::Unavailable:
        // Unavailable shares the fallback text below with any out-of-range value.
        break;
    }
    return QCoreApplication::translate("DesktopSupport", "Not available");
}

QString DesktopSupport::logText() const
{
    // Both tables are indexed by the enums' integer values, so their order must match the
    // declaration order of Level and Feature (Feature::Tray is 6, giving "tray"); the words are
    // not translated, so the log reads the same in every language.
    static const char *const kLevels[] = {"working", "limited", "not available"};
    static const char *const kFeatures[] = {
        "filter", "dimming", "idle time", "window in front", "shortcuts", "breaks holding the keyboard", "tray"};
    QStringList lines{QStringLiteral("desktop: %1").arg(desktop)};
    for (const Service &entry : services) {
        // An entry without a backend is logged as "none".
        lines << QStringLiteral("%1: %2 (%3)")
                     .arg(QLatin1String(kFeatures[int(entry.feature)]),
                          entry.backend.isEmpty() ? QStringLiteral("none") : entry.backend,
                          QLatin1String(kLevels[int(entry.level)]));
    }
    // The desktop line comes first, then one line per service, joined by newlines with no trailing
    // one.
    return lines.join(QLatin1Char('\n'));
}
