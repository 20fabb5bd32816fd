#pragma once

#include <QObject>

class AppState;
class FocusOverlayWindow;
class ForegroundWindowSource;
class WindowStacking;

// Turns the focus settings into the focus overlay: band height, dim colour and strength, the mode ("blur" also
// cuts out the window in front), and on or off. It keeps the overlay click-through and on top: placed above
// everything when it is shown or moved, and raised again whenever another window comes to the front.
class FocusOverlayController : public QObject {
    Q_OBJECT

public:
    FocusOverlayController(AppState &state, WindowStacking &stacking, ForegroundWindowSource &foreground,
                           QObject *parent = nullptr);
    ~FocusOverlayController() override;

    // Applies the focus settings; the overlay window exists from the first time focus is on.
    void apply();
    // Null until focus was first switched on.
    FocusOverlayWindow *overlay() const { return m_overlay; }

private:
    void placeOnTop();

    AppState &m_state;
    WindowStacking &m_stacking;
    ForegroundWindowSource &m_foreground;
    FocusOverlayWindow *m_overlay = nullptr;
};
