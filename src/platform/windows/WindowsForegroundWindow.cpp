/*
 * Reports the foreground window and signals changed() from two WinEvent hooks: one for the system
 * events from foreground switch to minimize end, skipping this process, and one for location
 * changes from any process. The hooks are out of context, so onWindowEvent runs through the
 * installing thread's message loop; it keeps only whole-window events and forwards them to every
 * instance in liveSources(), which the constructor and destructor keep current. foregroundWindow()
 * reads the window's process, names, state and geometry on demand.
 */
#include "platform/windows/WindowsForegroundWindow.h"

#include <QSet>
#include <windows.h>

namespace {

// The hooks call a plain function; it finds the sources through this set (GUI thread only).
QSet<WindowsForegroundWindow *> &liveSources()
{
    static QSet<WindowsForegroundWindow *> sources;
    return sources;
}

void CALLBACK onWindowEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    // Location changes also fire for parts of a window and other objects; only the window itself
    // (OBJID_WINDOW, CHILDID_SELF) passes.
    if (object != OBJID_WINDOW || child != CHILDID_SELF) {
        return;
    }
    for (WindowsForegroundWindow *source : liveSources()) {
        source->windowEvent(reinterpret_cast<quintptr>(window), event);
    }
}

QString windowText(HWND window, bool className)
{
    // At most 255 characters plus the terminator are read, so longer titles are cut; a failed read
    // or an empty title gives an empty string.
    wchar_t text[256] = {};
    const int length = className ? GetClassNameW(window, text, 256) : GetWindowTextW(window, text, 256);
    return length > 0 ? QString::fromWCharArray(text, length) : QString();
}

QRect toRect(const RECT &rect)
{
    // RECT's right and bottom are exclusive and QRect's corners inclusive: left 0, right 1920
    // becomes x 0 to 1919, width 1920.
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

} // namespace

WindowsForegroundWindow::WindowsForegroundWindow(QObject *parent) : ForegroundWindowSource(parent)
{
    liveSources().insert(this);
    // The range also takes in the system events numbered between the two, and each of them reaches
    // windowEvent() and emits changed().
    m_foregroundHook = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_MINIMIZEEND, nullptr, onWindowEvent, 0, 0,
                                       WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    // Without WINEVENT_SKIPOWNPROCESS, moves of this program's own windows also arrive;
    // windowEvent() drops them unless that window is in front.
    m_locationHook = SetWinEventHook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE, nullptr, onWindowEvent,
                                     0, 0, WINEVENT_OUTOFCONTEXT);
}

WindowsForegroundWindow::~WindowsForegroundWindow()
{
    liveSources().remove(this);
    for (void *hook : {m_foregroundHook, m_locationHook}) {
        if (hook) {
            UnhookWinEvent(static_cast<HWINEVENTHOOK>(hook));
        }
    }
}

void WindowsForegroundWindow::windowEvent(quintptr window, unsigned event)
{
    // A move or resize matters only for the window in front; every other event is a change of the front.
    if (event == EVENT_OBJECT_LOCATIONCHANGE && reinterpret_cast<HWND>(window) != GetForegroundWindow()) {
        return;
    }
    emit changed();
}

QString WindowsForegroundWindow::processImageName(qint64 processId)
{
    if (processId <= 0) {
        return {};
    }
    // A process that cannot be opened, for lack of rights or because it has exited, gives an empty
    // name.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(processId));
    if (!process) {
        return {};
    }
    wchar_t path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    const bool read = QueryFullProcessImageNameW(process, 0, path, &size);
    CloseHandle(process);
    if (!read) {
        return {};
    }
    const QString full = QString::fromWCharArray(path, static_cast<int>(size));
    // Keeps what follows the last backslash, lower-cased: a path ending in \Notepad.exe gives
    // notepad.exe; with no backslash lastIndexOf is -1 and the whole path is kept.
    return full.mid(full.lastIndexOf(QLatin1Char('\\')) + 1).toLower();
}

bool WindowsForegroundWindow::isShellClass(const QString &className)
{
    static const QSet<QString> shell{QStringLiteral("Progman"), QStringLiteral("WorkerW"),
                                     QStringLiteral("Shell_TrayWnd"), QStringLiteral("Shell_SecondaryTrayWnd"),
                                     QStringLiteral("SysListView32")};
    return shell.contains(className);
}

std::optional<ForegroundWindow> WindowsForegroundWindow::foregroundWindow() const
{
    ForegroundWindow result;
    HWND window = GetForegroundWindow();
    if (!window) {
        // Nothing in front: the bare desktop.
        result.desktopOrShell = true;
        return result;
    }
    result.id = reinterpret_cast<quintptr>(window);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    result.processId = processId;
    // Own windows are flagged, not skipped; callers decide what to do with them.
    result.ownProcess = processId == GetCurrentProcessId();
    result.processName = processImageName(processId);
    result.className = windowText(window, true);
    result.title = windowText(window, false);
    result.visible = IsWindowVisible(window);
    result.minimized = IsIconic(window);
    result.desktopOrShell = isShellClass(result.className);
    RECT rect{};
    if (GetWindowRect(window, &rect)) {
        result.frame = toRect(rect);
    }
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // MONITOR_DEFAULTTONEAREST gives a monitor even for a window off every screen, so screen is
    // set whenever the info call succeeds.
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        result.screen = toRect(monitor.rcMonitor);
    }
    return result;
}
