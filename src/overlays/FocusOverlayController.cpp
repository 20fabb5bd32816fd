#include "overlays/FocusOverlayController.h"

#include "overlays/FocusOverlayWindow.h"
#include "platform/ForegroundWindowSource.h"
#include "platform/WindowStacking.h"
#include "state/AppState.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

FocusOverlayController::FocusOverlayController(AppState &state, WindowStacking &stacking,
                                               ForegroundWindowSource &foreground, QObject *parent)
    : QObject(parent), m_state(state), m_stacking(stacking), m_foreground(foreground)
{
    // Another window in front may lie over the overlay, and in blur mode it is the one to cut out.
    connect(&m_foreground, &ForegroundWindowSource::changed, this, [this] {
        if (m_overlay && m_overlay->isTracking()) {
            m_overlay->updateForegroundRect();
            placeOnTop();
        }
    });
    // Screens added, removed or moved change what the overlay must cover.
    const auto screensChanged = [this] {
        if (m_overlay && m_overlay->isTracking()) {
            m_overlay->rebuildGeometry();
        }
    };
    connect(qApp, &QGuiApplication::screenAdded, this, screensChanged);
    connect(qApp, &QGuiApplication::screenRemoved, this, screensChanged);
}

FocusOverlayController::~FocusOverlayController()
{
    delete m_overlay;
}

void FocusOverlayController::apply()
{
    if (!m_overlay && !m_state.focusEnabled()) {
        return;
    }
    if (!m_overlay) {
        m_overlay = new FocusOverlayWindow;
        m_overlay->setForegroundSource([this]() -> QRect {
            const std::optional<ForegroundWindow> window = m_foreground.foregroundWindow();
            // The desktop, a panel, or a window not on show leaves nothing to cut out.
            if (!window || !window->visible || window->minimized || window->desktopOrShell) {
                return {};
            }
            return window->frame;
        });
        connect(m_overlay, &FocusOverlayWindow::placed, this, &FocusOverlayController::placeOnTop);
        // The native window exists from the start, so the window system knows it takes no input.
        m_overlay->winId();
        if (QWindow *window = m_overlay->windowHandle()) {
            m_stacking.setInputTransparent(window);
        }
    }
    const bool blur = m_state.focusMode() == QLatin1String("blur");
    m_overlay->setBandHeight(m_state.focusHeightPixels());
    m_overlay->setDimColor(m_state.focusColor());
    m_overlay->setDimOpacity(m_state.focusTransparencyPercent() / 100.0);
    m_overlay->setBlurMode(blur);
    m_overlay->setHighlightForeground(blur);
    if (m_state.focusEnabled()) {
        m_overlay->startTracking();
    } else {
        m_overlay->stopTracking();
    }
}

void FocusOverlayController::placeOnTop()
{
    QWindow *window = m_overlay ? m_overlay->windowHandle() : nullptr;
    if (!window || !m_overlay->isVisible()) {
        return;
    }
    m_stacking.keepAbove(window);
    m_stacking.raise(window);
}
