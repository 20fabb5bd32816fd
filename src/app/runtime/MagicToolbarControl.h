#pragma once

#include "state/AppAction.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <functional>

class AppState;
class ForegroundWindowSource;
class MagicToolbar;
class QTimer;

// Shows the magic toolbar over the title bar of the window in front once the cursor has stayed there for the
// configured delay, and hides it when the cursor leaves (the toolbar itself counts as the title bar). Windows
// without a frame (full screen, the desktop, panels, the program's own) get none. The cursor is looked at only
// while the toolbar is switched on.
class MagicToolbarControl : public QObject {
    Q_OBJECT

public:
    static constexpr int kCheckMs = 100;
    using CursorSource = std::function<QPoint()>;

    MagicToolbarControl(AppState &state, ForegroundWindowSource &foreground, QObject *parent = nullptr);
    ~MagicToolbarControl() override;

    void setCursorSource(CursorSource source) { m_cursor = std::move(source); }
    // Applies the settings: starts or stops looking at the cursor, restyles the toolbar.
    void apply();
    // One look at the cursor and the window in front.
    void check();

    MagicToolbar *toolbar() const { return m_toolbar; }
    QTimer *checkTimer() const { return m_timer; }

signals:
    // A button of the toolbar: the dark or the grey preset.
    void actionRequested(const AppAction &action);

private:
    void hide();

    AppState &m_state;
    ForegroundWindowSource &m_foreground;
    CursorSource m_cursor;
    MagicToolbar *m_toolbar = nullptr;
    QTimer *m_timer;
    QElapsedTimer m_inZoneSince;
};
