#pragma once

#include <QObject>
#include <QString>

// The automatic pause of the filter and the break timers while a full-screen program or a program with a
// "pause" rule is in front. The foreground checks write it; the filter overlays, the reminder scheduler, the
// break logic and the status texts read it. It lives in memory only and starts cleared.
class AutoPause : public QObject {
    Q_OBJECT

public:
    // The rule key while the full-screen rule holds the pause.
    static inline const QString kFullScreenRule = QStringLiteral("__fullscreen__");

    using QObject::QObject;

    bool isPaused() const { return m_paused; }
    // Empty, the lower-case executable name of the program whose rule was applied last, or kFullScreenRule.
    QString activeRuleKey() const { return m_activeRuleKey; }

    // Each emits changed() once when something actually changed, then pausedChanged() if the pause did.
    void set(bool paused, const QString &activeRuleKey);
    void setPaused(bool paused);
    void setActiveRuleKey(const QString &activeRuleKey);
    void clear() { set(false, QString()); }

signals:
    void changed();
    // Only when the pause itself starts or ends (a new rule key alone does not pause or resume anything).
    void pausedChanged(bool paused);

private:
    bool m_paused = false;
    QString m_activeRuleKey;
};
