#pragma once

#include "platform/DesktopWording.h"

#include <QWidget>

class AppState;
class PreferenceBinder;
class QCheckBox;
class QLabel;

// The "Schedule" tab of the Protect page: the filter's day and night values and when each applies, and the
// desktop theme's Auto Dark schedule. Every control is bound to its preference; refresh() writes the settings
// back without calling any setter.
// Controls are named (accessible name) after their label.
class ScheduleTab : public QWidget {
    Q_OBJECT

public:
    explicit ScheduleTab(AppState &state, const DesktopWording &wording = DesktopWording::windows(),
                         QWidget *parent = nullptr);

    void refresh();
    // What this system offers: a light/dark switch, a taskbar that can be made see-through. Where it offers
    // none the card says so in one line; the settings are kept all the same.
    void setThemeSwitchAvailable(bool available);
    void setTaskbarTransparencyAvailable(bool available);
    QLabel *themeNote() const { return m_themeNote; }
    QCheckBox *transparentTaskbar() const { return m_transparentTaskbar; }

private:
    DesktopWording m_wording;
    QWidget *buildDayNightCard();
    QWidget *buildAutoDarkCard();

    PreferenceBinder *m_binder;
    QLabel *m_themeNote = nullptr;
    QLabel *m_taskbarNote = nullptr;
    QCheckBox *m_transparentTaskbar = nullptr;
};
