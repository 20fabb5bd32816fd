#pragma once

#include "platform/ForegroundWindowSource.h"

#include <QObject>
#include <QString>
#include <QTime>
#include <QVariantList>
#include <optional>

class AppState;
class AutoPause;
class Clock;

// Changes the filter without the user touching it: the day/night schedule, per-program rules and the pause
// while another program is full screen. The pause goes into the shared AutoPause, whose readers (the overlays,
// the reminder scheduler, the status texts) follow its changed() signal.
//
// Two things can ask for the pause and they are kept apart: a rule (a "pause" rule of the program in front,
// or the full-screen rule) and the full-screen auto-pause. The filter is paused while either asks for it, so a
// program's pause lasts while that program is in front and lifts when it leaves, whatever the other does.
class AutoFilterControl : public QObject {
    Q_OBJECT

public:
    // How far a window may differ from its monitor, in pixels, and still count as full screen.
    static constexpr int kFullScreenTolerance = 2;

    AutoFilterControl(AppState &state, AutoPause &pause, ForegroundWindowSource &foreground, Clock &clock,
                      QObject *parent = nullptr);

    // Whether a time of day falls into the night period of a schedule. With the night starting later than the
    // day it is night from the night start until midnight and from midnight until the day start; otherwise
    // only between the night start and the day start. Equal times are always day.
    static bool isNightAt(const QTime &now, const QTime &dayStart, const QTime &nightStart);
    // Whether a foreground window of another program covers its whole monitor.
    static bool looksFullScreen(const std::optional<ForegroundWindow> &window);
    // The mode of the first rule whose program text occurs in the executable name (ignoring case); empty
    // when no rule matches. A rule that names a Windows program ("vlc.exe") also matches the same program's
    // name where executables carry no ".exe" ("vlc").
    static QString matchingRuleMode(const QVariantList &rules, const QString &executable);
    // Whether the foreground checks have anything to do: protection on with a rule or pause switched on, or a
    // helper that follows the window in front. While they have not, they do not run and set no pause.
    static bool foregroundChecksNeeded(const AppState &state);

    // The schedule: copies the day or night values into the filter when the clock crosses a boundary.
    void updateDayNightState();
    bool foregroundWindowLooksFullScreen() const;
    // Per-program rules and the full-screen rule for the window in front.
    void checkAppRules();
    // One foreground check: the rules, then the full-screen auto-pause.
    void updateForegroundPauseState();
    // The foreground checks stopped: a pause they set ends with them. Returns whether one was lifted.
    bool releasePause();
    // The rules were edited: the next check applies the rule for the program in front afresh, so that a pause
    // or colour whose rule is gone or changed does not outlive it.
    void forgetAppliedRule() { m_reapplyRule = true; }

    bool rulePaused() const { return m_rulePaused; }
    bool fullScreenPaused() const { return m_fullScreenPaused; }

private:
    // Writes the combined pause and the rule key into the shared pause, which tells its readers.
    void publish(const QString &ruleKey);

    AppState &m_state;
    AutoPause &m_pause;
    ForegroundWindowSource &m_foreground;
    Clock &m_clock;
    bool m_rulePaused = false;
    bool m_fullScreenPaused = false;
    bool m_reapplyRule = false;
};
