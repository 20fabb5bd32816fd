#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <optional>

struct ForegroundWindow {
    quintptr id = 0;
    qint64 processId = 0;
    QString processName; // executable file name, e.g. "firefox" or "notepad.exe"; empty when unreadable
    QString className;   // window class (WM_CLASS on X11)
    QString title;
    QRect frame;  // window rectangle in desktop coordinates, frame included
    QRect screen; // geometry of the screen nearest to the window; null when unknown
    // Height of the frame above the client area (the title bar) as the window manager announces it; 0 for a
    // window without a frame; -1 when the system does not tell.
    int frameTop = -1;
    bool visible = true;
    bool minimized = false;
    bool ownProcess = false;
    bool desktopOrShell = false; // the desktop, a panel or the shell itself
    // The bare desktop: no window is in front at all (id and process are 0).
    bool isBareDesktop() const { return desktopOrShell && id == 0 && processId == 0; }
};

// The window the user is working in.
class ForegroundWindowSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~ForegroundWindowSource() override = default;

    // The window in front; nothing when the system cannot tell.
    virtual std::optional<ForegroundWindow> foregroundWindow() const = 0;

signals:
    // Another window came to the front, or the one in front changed its geometry or state. Sources that cannot
    // tell never emit it; their callers keep polling.
    void changed();
};
