#pragma once

#include <QString>

// The texts that name the operating system's session: how the program starts with it, until when it runs, what
// a break locks. Windows keeps its own words; other desktops speak of logging in and out.
struct DesktopWording {
    QString startInBackground; // the Settings page's background-start switch
    QString keepsRunning;      // the note under it
    QString trayStartEntry;    // the tray menu's start-at-login entry
    QString lockAtBreakEnd;    // the Reminders tab's lock switch
    QString breakBlocks;       // the Reminders tab's note on what a break blocks
    QString autoDarkSummary;   // the Auto Dark card's summary
    QString autoDarkDayNight;  // its help line on day and night
    QString autoDarkSwitch;    // its switch
    QString settingsSubtitle;  // the Settings page's subtitle

    static DesktopWording windows();
    static DesktopWording loginSession();
};
