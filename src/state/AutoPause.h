#pragma once

#include <QObject>
#include <QString>

// The pause of the filter and the break timers: automatic while a full-screen program or a program with a "pause"
// rule is in front (the foreground checks write it), or asked for by the user from the tray for a while (the pause
// control writes it from the stored end time). The filter overlays, the reminder scheduler, the break logic and
// the status texts read it. It lives in memory only and starts cleared.
class AutoPause : public QObject {
    Q_OBJECT

public:
    // The rule key while the full-screen rule holds the pause.
    static inline const QString kFullScreenRule = QStringLiteral("__fullscreen__");

    using QObject::QObject;

    // Either pause holds the filter and the reminders.
    bool isPaused() const { return m_paused || m_userPaused; }
    // The automatic pause alone (a full-screen program or a rule), as the status texts name it.
    bool isAutoPaused() const { return m_paused; }
    bool isUserPaused() const { return m_userPaused; }
    // Empty, the lower-case executable name of the program whose rule was applied last, or kFullScreenRule.
    QString activeRuleKey() const { return m_activeRuleKey; }

    // Each emits changed() once when something actually changed, then pausedChanged() if the pause did.
    void set(bool paused, const QString &activeRuleKey);
    void setPaused(bool paused);
    void setActiveRuleKey(const QString &activeRuleKey);
    // Clears the automatic pause; the user's pause is left as it is.
    void clear() { set(false, QString()); }
    void setUserPaused(bool paused);

signals:
    void changed();
    // Only when isPaused() changes (a new rule key alone, or a second reason for a pause that holds already, does
    // not pause or resume anything).
    void pausedChanged(bool paused);
    // The user's pause started or ended (whether or not the automatic pause holds as well).
    void userPausedChanged(bool paused);

private:
    bool m_paused = false;
    bool m_userPaused = false;
    QString m_activeRuleKey;
};
