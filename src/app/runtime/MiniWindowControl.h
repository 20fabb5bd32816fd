#pragma once

#include <QObject>

class AppState;
class MiniFloatingWindow;
class QTimer;

// Keeps the mini floating window in step with the settings and the relax timer: shown in the top-right corner
// of the primary screen's available area while it and the relax reminder are on, its countdown advancing
// every second while it is on show, its opacity from the translucency setting.
class MiniWindowControl : public QObject {
    Q_OBJECT

public:
    static constexpr int kTickMs = 1000;

    MiniWindowControl(AppState &state, const QTimer &relaxTimer, QObject *parent = nullptr);
    ~MiniWindowControl() override;

    // Applies the settings: shows, restyles and places the window, or hides it.
    void apply();
    // Reads the relax timer again.
    void refresh();
    // Null until the window was first shown.
    MiniFloatingWindow *window() const { return m_window; }
    QTimer *tickTimer() const { return m_tick; }

private:
    AppState &m_state;
    const QTimer &m_relaxTimer;
    MiniFloatingWindow *m_window = nullptr;
    QTimer *m_tick;
};
