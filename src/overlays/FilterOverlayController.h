#pragma once

#include "overlays/FilterLevels.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <functional>

class AppState;
class AutoPause;
class FilterOverlayWindow;
class GammaRamps;
class QScreen;
class SolidWindowFill;
class WindowStacking;

// Owns one FilterOverlayWindow per screen and turns the filter settings into what they show. The auto pause
// hides the filter like protection off.
class FilterOverlayController : public QObject {
    Q_OBJECT

public:
    using ScreenList = std::function<QList<QScreen *>()>;

    // How the filter reaches the screen: translucent overlays where windows are blended, the display's colour
    // ramps where they are not, or not at all.
    enum class Path { Overlays, ColourRamps, Unavailable };
    Q_ENUM(Path)

    static constexpr int kTransitionMs = 350;
    // Opacity changes this small are applied at once instead of being animated.
    static constexpr double kTransitionThreshold = 0.001;

    FilterOverlayController(AppState &state, WindowStacking &stacking, const AutoPause &autoPause,
                            QObject *parent = nullptr);
    ~FilterOverlayController() override;

    // Where the screens come from; by default the GUI application's screens. Tests hand in their own list.
    void setScreenList(ScreenList screens);
    // Lets the window system fill the overlays created from now on, where it can (no pixel buffers then).
    void setSolidFill(SolidWindowFill *fill) { m_fill = fill; }
    // The colour ramps to use while windows cannot be blended; they are restored when no longer needed and when
    // the controller goes away.
    void setGammaRamps(GammaRamps *ramps) { m_ramps = ramps; }

    // The path the filter takes now (whether or not it is active), and one short line that says so.
    Path path() const;
    static QString describe(Path path);

    // Keeps exactly one overlay per screen: new screens get a (hidden) overlay, gone screens lose theirs.
    void syncOverlays();
    // Pushes the colour and opacities of the current settings to every overlay and shows or hides them.
    void updateOverlays();
    // Re-shows overlays that went missing and re-raises them, unless one of our own windows is in front. Runs
    // when the platform reports another window over them, or from the caller's timer where it cannot.
    void ensureVisible();

    FilterLevels levels() const;

signals:
    void pathChanged(FilterOverlayController::Path path);

public:
    FilterOverlayWindow *overlayFor(QScreen *screen) const { return m_overlays.value(screen); }
    QList<FilterOverlayWindow *> overlays() const { return m_overlays.values(); }
    int overlayCount() const { return static_cast<int>(m_overlays.size()); }

private:
    void animate(FilterOverlayWindow *overlay, const char *property, double from, double to);
    void placeOnTop(FilterOverlayWindow *overlay);
    void watchStacking(bool shown);
    void updateRamps(const FilterLevels &target, const QColor &color, bool blending);

    AppState &m_state;
    WindowStacking &m_stacking;
    const AutoPause &m_autoPause;
    ScreenList m_screens;
    SolidWindowFill *m_fill = nullptr;
    GammaRamps *m_ramps = nullptr;
    Path m_lastPath = Path::Overlays;
    QHash<QScreen *, FilterOverlayWindow *> m_overlays;
};
