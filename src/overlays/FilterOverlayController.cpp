#include "overlays/FilterOverlayController.h"

#include "overlays/FilterOverlayWindow.h"
#include "platform/GammaRamps.h"
#include "platform/WindowStacking.h"
#include "state/AppState.h"
#include "state/AutoPause.h"

#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QWindow>
#include <cmath>

FilterOverlayController::FilterOverlayController(AppState &state, WindowStacking &stacking, const AutoPause &autoPause,
                                                 QObject *parent)
    : QObject(parent), m_state(state), m_stacking(stacking), m_autoPause(autoPause),
      m_screens([] { return QGuiApplication::screens(); })
{
    // Where the platform tells when another window comes over the overlays or blending starts or stops, these
    // replace the once-a-second check.
    connect(&m_stacking, &WindowStacking::stackingChanged, this, &FilterOverlayController::ensureVisible);
    connect(&m_stacking, &WindowStacking::blendingChanged, this, &FilterOverlayController::updateOverlays);
}

FilterOverlayController::~FilterOverlayController()
{
    if (m_ramps) {
        m_ramps->restore();
    }
    // The overlays are parentless top-level windows; this controller is their only owner.
    qDeleteAll(m_overlays);
}

void FilterOverlayController::setScreenList(ScreenList screens)
{
    m_screens = std::move(screens);
}

void FilterOverlayController::syncOverlays()
{
    const QList<QScreen *> screens = m_screens();
    for (QScreen *screen : screens) {
        FilterOverlayWindow *overlay = m_overlays.value(screen);
        if (overlay) {
            overlay->setTargetScreen(screen);
        } else {
            overlay = new FilterOverlayWindow(screen, nullptr);
            overlay->setSolidFill(m_fill);
            // Create the native window now (still hidden) so the window system knows from the start that
            // this window takes no input.
            overlay->winId();
            if (QWindow *window = overlay->windowHandle()) {
                m_stacking.setInputTransparent(window);
            }
            m_overlays.insert(screen, overlay);
            // A screen that changes size or place takes its overlay along at once.
            connect(screen, &QScreen::geometryChanged, overlay, &FilterOverlayWindow::refreshGeometry);
        }
        overlay->refreshGeometry();
    }
    for (auto it = m_overlays.begin(); it != m_overlays.end();) {
        if (screens.contains(it.key())) {
            ++it;
            continue;
        }
        if (FilterOverlayWindow *overlay = it.value()) {
            overlay->hide();
            overlay->deleteLater();
        }
        it = m_overlays.erase(it);
    }
}

FilterLevels FilterOverlayController::levels() const
{
    return FilterLevels::compute(FilterInputs::fromState(m_state, m_autoPause.isPaused()));
}

FilterOverlayController::Path FilterOverlayController::path() const
{
    if (m_stacking.canBlendWindows()) {
        return Path::Overlays;
    }
    return m_ramps && m_ramps->available() ? Path::ColourRamps : Path::Unavailable;
}

QString FilterOverlayController::describe(Path path)
{
    switch (path) {
    case Path::Overlays:
        return tr("Drawn as a translucent layer over every screen.");
    case Path::ColourRamps:
        return tr("No compositor running: drawn through the display's colour ramps.");
    case Path::Unavailable:
        break;
    }
    return tr("No compositor running and no colour ramps to use: the filter cannot be shown.");
}

void FilterOverlayController::updateRamps(const FilterLevels &target, const QColor &color, bool blending)
{
    const Path now = blending ? Path::Overlays : path();
    if (m_ramps) {
        if (target.active && now == Path::ColourRamps) {
            m_ramps->apply(FilterLevels::rampTransfer(color, target.tint, target.dim));
        } else {
            m_ramps->restore();
        }
    }
    if (now != m_lastPath) {
        m_lastPath = now;
        emit pathChanged(now);
    }
}

void FilterOverlayController::updateOverlays()
{
    const FilterLevels target = levels();
    const QColor color = m_state.selectedFilterColor();
    const bool blending = m_stacking.canBlendWindows();
    // Without blending the colour ramps take over (a translucent overlay would be an opaque block).
    updateRamps(target, color, blending);
    if (m_overlays.isEmpty()) {
        return;
    }
    const bool smooth = m_state.smoothTransitionEnabled();
    const bool show = target.active && blending;
    for (FilterOverlayWindow *overlay : std::as_const(m_overlays)) {
        overlay->refreshGeometry();
        overlay->setTintColor(color);
        const double tintNow = overlay->tintOpacity();
        const double dimNow = overlay->dimOpacity();
        if (smooth && (std::abs(tintNow - target.tint) > kTransitionThreshold ||
                       std::abs(dimNow - target.dim) > kTransitionThreshold)) {
            animate(overlay, "tintOpacity", tintNow, target.tint);
            animate(overlay, "dimOpacity", dimNow, target.dim);
        } else {
            overlay->setTintOpacity(target.tint);
            overlay->setDimOpacity(target.dim);
        }
        if (show) {
            const bool wasShown = overlay->isVisible();
            overlay->show();
            // Where the platform follows the stacking order, an overlay already on show is kept on top by that
            // alone: a refresh after some unrelated change asks nothing of the window system.
            if (!wasShown || !m_stacking.reportsStackingChanges()) {
                placeOnTop(overlay);
            }
        } else {
            // Hidden at once; a fade-out started above finishes on the hidden window.
            overlay->hide();
        }
    }
    watchStacking(show);
}

void FilterOverlayController::watchStacking(bool shown)
{
    if (!m_stacking.reportsStackingChanges()) {
        return;
    }
    QList<QWindow *> windows;
    if (shown) {
        for (FilterOverlayWindow *overlay : std::as_const(m_overlays)) {
            if (QWindow *window = overlay->windowHandle()) {
                windows.append(window);
            }
        }
    }
    m_stacking.watchStacking(windows);
}

void FilterOverlayController::ensureVisible()
{
    if (!m_state.protectionEnabled() || m_autoPause.isPaused()) {
        return;
    }
    // The compositor may have gone away (or come back) since the last update.
    if (!m_stacking.canBlendWindows()) {
        for (FilterOverlayWindow *overlay : std::as_const(m_overlays)) {
            overlay->hide();
        }
        watchStacking(false);
        return;
    }
    const bool ownWindowInFront = m_stacking.ownWindowActive();
    for (FilterOverlayWindow *overlay : std::as_const(m_overlays)) {
        const QWindow *window = overlay->windowHandle();
        if (!window || !overlay->isVisible() || !window->isVisible()) {
            overlay->hide();
            overlay->show();
        }
        // Re-raising over one of our own windows would fight the user's dialogs for the top.
        if (!ownWindowInFront) {
            placeOnTop(overlay);
        }
    }
}

void FilterOverlayController::animate(FilterOverlayWindow *overlay, const char *property, double from, double to)
{
    // Transitions that overlap are left running: all last equally long, so the last one started wins.
    auto *animation = new QPropertyAnimation(overlay, property, overlay);
    animation->setDuration(kTransitionMs);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void FilterOverlayController::placeOnTop(FilterOverlayWindow *overlay)
{
    if (QWindow *window = overlay->windowHandle()) {
        m_stacking.keepAbove(window);
        m_stacking.raise(window);
    }
}
