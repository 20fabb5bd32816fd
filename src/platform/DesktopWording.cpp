/*
 * Builds the two fixed sets of session texts: one names Windows outright, the other speaks of
 * logging in and out on any other desktop. Each factory fills every field through
 * QCoreApplication::translate under the "DesktopWording" context, so the words come from whatever
 * translation is loaded at the moment of the call, and a set built before a language change keeps
 * the old language. Both sets fill the same nine fields, so a caller can choose either without
 * checking for empty texts.
 */
#include "platform/DesktopWording.h"

#include <QCoreApplication>

DesktopWording DesktopWording::windows()
{
    DesktopWording words;
    words.startInBackground =
        QCoreApplication::translate("DesktopWording", "Start Glarewell in the background when Windows starts");
    // The Windows text says protection lasts until shutdown; the other set also names logging out,
    // since a session can end without the machine stopping.
    words.keepsRunning =
        QCoreApplication::translate("DesktopWording", "Closing the window keeps the app running in the notification "
                                                      "area so protection stays active until Windows shuts down.");
    words.trayStartEntry = QCoreApplication::translate("DesktopWording", "Start with Windows");
    words.lockAtBreakEnd = QCoreApplication::translate("DesktopWording", "Lock Windows at the end of the break");
    // Only the name of whose shortcuts are blocked differs from the other set; the advice to use
    // Notification mode is the same in both.
    words.breakBlocks =
        QCoreApplication::translate("DesktopWording", "A break covers every monitor and blocks Windows shortcuts until "
                                                      "it ends. Use Notification mode to switch to a lightweight "
                                                      "reminder instead.");
    words.autoDarkSummary =
        QCoreApplication::translate("DesktopWording", "Switches the whole Windows light/dark theme on a schedule.");
    words.autoDarkDayNight = QCoreApplication::translate(
        "DesktopWording", "During the day Windows uses the light theme; at night it switches to the dark theme.");
    words.autoDarkSwitch =
        QCoreApplication::translate("DesktopWording", "Auto Dark mode (switch Windows dark/light theme on schedule)");
    words.settingsSubtitle = QCoreApplication::translate(
        "DesktopWording",
        "Desktop preferences and the first Windows-ready versions of Android smart performance switches.");
    return words;
}

DesktopWording DesktopWording::loginSession()
{
    // Fills the fields in the same order as windows(), so the two sets can be compared field by
    // field and a new field belongs in both.
    DesktopWording words;
    words.startInBackground =
        QCoreApplication::translate("DesktopWording", "Start Glarewell in the background when you log in");
    words.keepsRunning = QCoreApplication::translate(
        "DesktopWording", "Closing the window keeps the app running in the notification area so protection "
                          "stays active until you log out or shut down.");
    words.trayStartEntry = QCoreApplication::translate("DesktopWording", "Start at login");
    words.lockAtBreakEnd = QCoreApplication::translate("DesktopWording", "Lock the screen at the end of the break");
    // Speaks of the desktop's shortcuts in general, since the keys that get blocked differ from
    // one desktop to another.
    words.breakBlocks =
        QCoreApplication::translate("DesktopWording", "A break covers every monitor and blocks the desktop's shortcuts "
                                                      "until it ends. Use Notification mode to switch to a lightweight "
                                                      "reminder instead.");
    words.autoDarkSummary =
        QCoreApplication::translate("DesktopWording", "Switches the desktop's light/dark theme on a schedule.");
    words.autoDarkDayNight = QCoreApplication::translate(
        "DesktopWording", "During the day the desktop uses the light theme; at night it switches to the dark theme.");
    words.autoDarkSwitch = QCoreApplication::translate(
        "DesktopWording", "Auto Dark mode (switch the desktop's dark/light theme on schedule)");
    words.settingsSubtitle = QCoreApplication::translate(
        "DesktopWording", "Desktop preferences and the first desktop versions of Android smart performance switches.");
    return words;
}
