#pragma once

#include "platform/ForegroundWindowSource.h"

// The window in front from GetForegroundWindow: its process's image name, class, title, rectangle and monitor.
// changed() follows the system's window events (foreground switches, minimising and restoring, moves and resizes
// of the window in front), delivered through the GUI thread's message loop, so nothing polls.
class WindowsForegroundWindow final : public ForegroundWindowSource {
    Q_OBJECT

public:
    explicit WindowsForegroundWindow(QObject *parent = nullptr);
    ~WindowsForegroundWindow() override;

    std::optional<ForegroundWindow> foregroundWindow() const override;

    // The image name of a process, lower-cased ("notepad.exe"); empty when it cannot be read.
    static QString processImageName(qint64 processId);
    // Whether the class names the desktop, its icon list or a taskbar.
    static bool isShellClass(const QString &className);

    // Called by the system's event hook.
    void windowEvent(quintptr window, unsigned event);

private:
    void *m_foregroundHook = nullptr;
    void *m_locationHook = nullptr;
};
