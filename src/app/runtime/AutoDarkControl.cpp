/*
 * Works out from the clock and the stored Auto Dark times whether it is night, and calls the
 * desktop theme only when that result differs from the stored period, storing the new period
 * before the theme is written.
 */
#include "app/runtime/AutoDarkControl.h"

#include "app/runtime/AutoFilterControl.h"
#include "platform/DesktopTheme.h"
#include "state/AppState.h"
#include "state/Clock.h"

AutoDarkControl::AutoDarkControl(AppState &state, DesktopTheme &theme, Clock &clock, QObject *parent)
    : QObject(parent), m_state(state), m_theme(theme), m_clock(clock)
{}

void AutoDarkControl::update()
{
    // Switched off: nothing is read or written.
    if (!m_state.autoDarkEnabled()) {
        return;
    }
    // The same rule as the filter's day/night schedule: equal times are always day.
    const bool night = AutoFilterControl::isNightAt(m_clock.now().time(), m_state.autoDarkDayStartTime(),
                                                    m_state.autoDarkNightStartTime());
    if (night == m_state.autoDarkIsNight()) {
        return;
    }
    m_state.setAutoDarkIsNight(night);
    m_theme.applyDarkTheme(night);
}
