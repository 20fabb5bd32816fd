#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class QScreen;
class QTimer;
class QWidget;
class ScreenCover;
struct PlatformServices;

// Holds the computer for a blocking break window: a cover on every other screen, the keyboard routed to the
// break, the window kept on top and focused, the taskbar hidden. All of it is re-asserted every 400 ms, since
// other programs and the window manager take them away. When several breaks block at once, the newest holds
// the keyboard and the older ones take it back in turn.
class BreakEnforcer : public QObject {
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 400;

    // Holds nothing until hold(); `platform` may be null (no system services).
    BreakEnforcer(QWidget *breakWindow, PlatformServices *platform, qreal coverOpacity);
    ~BreakEnforcer() override;

    // Starts holding: covers, hidden taskbar, the 400 ms re-assertion (the keyboard follows once the window shows).
    void hold();
    // Gives everything back; does nothing when not holding.
    void release();

    bool isHolding() const { return m_holding; }
    QList<ScreenCover *> covers() const { return m_covers.values(); }
    // How many breaks hold the computer in this process.
    static int holdingCount();

public slots:
    // One re-assertion: taskbar hidden, covers and the window on top, focus on the window (or on the prompt it
    // has open), the keyboard routed to it.
    void reassert();

private:
    void syncScreenCovers();
    void grabKeyboard();

    QWidget *m_window;
    PlatformServices *m_platform;
    qreal m_coverOpacity;
    QTimer *m_timer;
    QHash<QScreen *, ScreenCover *> m_covers;
    bool m_holding = false;
};
