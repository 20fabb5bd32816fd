#pragma once

#include <QObject>

class AppState;
class Clock;
class DesktopTheme;

// Switches the desktop between its light and dark theme on the Auto Dark schedule: dark from the night start,
// light from the day start. The theme is written once per change of period, never while a period lasts, and
// nothing is put back when the option is switched off.
class AutoDarkControl : public QObject {
    Q_OBJECT

public:
    AutoDarkControl(AppState &state, DesktopTheme &theme, Clock &clock, QObject *parent = nullptr);

    // The schedule check: on the usage tick, and at once when the option or its times change.
    void update();

private:
    AppState &m_state;
    DesktopTheme &m_theme;
    Clock &m_clock;
};
