// A plain X11 client, a program of its own apart from the one under test, for the tests and benchmarks that
// need "another program": it shows a window, holds a key grab, or switches the active window.
//
// x11_client window [--fullscreen] [--class NAME] [--type normal|desktop|dock] [--geometry WxH+X+Y]
//     Maps a window and prints its id. Then reads commands, one per line, from standard input:
//     "fullscreen on", "fullscreen off", "activate", "quit".
// x11_client grab <keysym name> <modifiers, e.g. "control+mod1" or "none">
//     Grabs the combination on the root window for every lock-key state and prints "grabbed" or "refused".
//     Exits when standard input closes.
// x11_client switch <window id> <window id> <period in ms> <seconds>
//     Makes the two windows active in turn, one switch per period, then prints "done".
// x11_client fullscreen <window id>
//     Asks the window manager to make another program's window active and full screen, then exits.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/select.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Set by recordError when the server answers a request with BadAccess; runGrab reads it after
// XSync to report whether the key combination could be grabbed.
bool g_refused = false;

// Installed as the Xlib error handler for the grab; returning 0 lets every error pass without
// ending the program, which Xlib's default handler would do.
int recordError(Display *, XErrorEvent *event)
{
    if (event->error_code == BadAccess) {
        g_refused = true;
    }
    return 0;
}

// Builds a client message about `window`, fills data.l[0..2] with the three longs, and sends it to
// the root window with the substructure masks, as window managers expect such requests. XFlush
// sends it at once, because callers may sleep or exit straight after.
void sendRootMessage(Display *display, Window window, const char *type, long a, long b, long c)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = a;
    event.xclient.data.l[1] = b;
    event.xclient.data.l[2] = c;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

void activate(Display *display, Window window)
{
    // Source 2: a pager, which window managers obey without focus-stealing checks.
    sendRootMessage(display, window, "_NET_ACTIVE_WINDOW", 2, CurrentTime, 0);
}

// In _NET_WM_STATE messages, action 1 adds the full-screen state and 0 removes it; the state atom
// goes in the first property slot.
void setFullScreen(Display *display, Window window, bool on)
{
    sendRootMessage(display, window, "_NET_WM_STATE", on ? 1 : 0,
                    static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False)), 0);
}

// Options are read from argv[2] on; unknown arguments, and options given without their value, are
// ignored.
int runWindow(Display *display, int argc, char **argv)
{
    bool fullScreen = false;
    bool setPid = true;
    std::string windowClass = "GlarewellProbe";
    std::string type = "normal";
    unsigned width = 400, height = 300;
    int x = 80, y = 60;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--fullscreen") {
            fullScreen = true;
        } else if (arg == "--no-pid") {
            setPid = false; // as Xt, Motif and Tk programs: the window names no process
        } else if (arg == "--class" && i + 1 < argc) {
            windowClass = argv[++i];
        } else if (arg == "--type" && i + 1 < argc) {
            type = argv[++i];
        } else if (arg == "--geometry" && i + 1 < argc) {
            // With a malformed geometry, sscanf fills only the leading fields it can parse, and
            // the rest keep their defaults.
            std::sscanf(argv[++i], "%ux%u+%d+%d", &width, &height, &x, &y);
        }
    }
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, width, height, 0,
                                              BlackPixel(display, screen), 0x406080);
    // StructureNotifyMask is selected before mapping so that the MapNotify awaited below is
    // delivered.
    XSelectInput(display, window, StructureNotifyMask);

    // WM_NAME, WM_CLIENT_MACHINE, WM_CLASS and the position hint in one call.
    XSizeHints sizeHints{};
    sizeHints.flags = PPosition | PSize | USPosition;
    sizeHints.x = x;
    sizeHints.y = y;
    sizeHints.width = static_cast<int>(width);
    sizeHints.height = static_cast<int>(height);
    XClassHint classHint{};
    std::string instance = "probe";
    classHint.res_name = instance.data();
    classHint.res_class = windowClass.data();
    XTextProperty name{};
    char title[] = "Glarewell probe";
    char *titles[] = {title};
    XStringListToTextProperty(titles, 1, &name);
    XSetWMProperties(display, window, &name, &name, nullptr, 0, &sizeHints, nullptr, &classHint);
    XFree(name.value);

    if (setPid) {
        const long pid = getpid();
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&pid), 1);
    }
    // Any --type other than desktop or dock falls back to NORMAL.
    const std::string typeAtom = "_NET_WM_WINDOW_TYPE_" + std::string(type == "desktop" ? "DESKTOP"
                                                                      : type == "dock"  ? "DOCK"
                                                                                        : "NORMAL");
    const Atom windowType = XInternAtom(display, typeAtom.c_str(), False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&windowType), 1);
    // Setting the state property before mapping asks for full screen from the start; once the
    // window is mapped, changes go through setFullScreen's client messages instead.
    if (fullScreen) {
        const Atom state = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&state), 1);
    }
    XMapWindow(display, window);
    XFlush(display);
    // Waits for MapNotify so that the id is printed only once the window is mapped, and a test
    // reading it can act on it at once.
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) {
            break;
        }
    }
    std::printf("%lu\n", window);
    std::fflush(stdout);

    const int xFd = ConnectionNumber(display);
    std::string pending;
    // One select waits on standard input (fd 0) and the X connection. Events that Xlib has already
    // queued are drained first, because select cannot see them and they would otherwise pile up.
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(0, &fds);
        FD_SET(xFd, &fds);
        if (select(xFd + 1, &fds, nullptr, nullptr, nullptr) < 0) {
            return 1;
        }
        // A wake-up from the X connection alone just loops back to drain its events.
        if (!FD_ISSET(0, &fds)) {
            continue;
        }
        char buffer[256];
        const ssize_t got = read(0, buffer, sizeof buffer);
        // End of input or a read error ends the program with status 0.
        if (got <= 0) {
            return 0;
        }
        pending.append(buffer, static_cast<size_t>(got));
        size_t end;
        // Input may arrive in pieces, so bytes are kept in `pending` and only complete lines are
        // run; unknown commands are ignored.
        while ((end = pending.find('\n')) != std::string::npos) {
            const std::string command = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (command == "fullscreen on" || command == "fullscreen off") {
                setFullScreen(display, window, command == "fullscreen on");
            } else if (command == "activate") {
                activate(display, window);
            } else if (command == "quit") {
                return 0;
            }
        }
    }
}

// Returns 2 when arguments are missing or when the keysym has no keycode on this keyboard,
// printing "unknown key" for the latter.
int runGrab(Display *display, int argc, char **argv)
{
    if (argc < 4) {
        return 2;
    }
    const KeySym keysym = XStringToKeysym(argv[2]);
    const KeyCode keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
    if (!keycode) {
        std::puts("unknown key");
        return 2;
    }
    // Modifier names are matched as substrings anywhere in the argument, so "none" or any other
    // text without them grabs with no modifier.
    unsigned modifiers = 0;
    const std::string names = argv[3];
    if (names.find("shift") != std::string::npos)
        modifiers |= ShiftMask;
    if (names.find("control") != std::string::npos)
        modifiers |= ControlMask;
    if (names.find("mod1") != std::string::npos)
        modifiers |= Mod1Mask;
    if (names.find("mod4") != std::string::npos)
        modifiers |= Mod4Mask;
    XSetErrorHandler(recordError);
    // Caps Lock (LockMask) and Num Lock (usually Mod2) are part of the modifier state, so the
    // combination is grabbed under all four lock states to match it however the locks are set.
    for (const unsigned locks : {0u, unsigned(LockMask), unsigned(Mod2Mask), unsigned(LockMask | Mod2Mask)}) {
        XGrabKey(display, keycode, modifiers | locks, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync);
    }
    // XSync makes the server process all four grabs and report any BadAccess to recordError before
    // the flag is read.
    XSync(display, False);
    std::puts(g_refused ? "refused" : "grabbed");
    std::fflush(stdout);
    char buffer[64];
    // A grab lasts only as long as the connection, so the program blocks here until standard input
    // closes.
    while (read(0, buffer, sizeof buffer) > 0) {
    }
    return 0;
}

int runSwitch(Display *display, int argc, char **argv)
{
    if (argc < 6) {
        return 2;
    }
    // Window ids are parsed with base 0, so both decimal and 0x-prefixed hexadecimal ids are
    // accepted.
    const Window windows[2] = {std::strtoul(argv[2], nullptr, 0), std::strtoul(argv[3], nullptr, 0)};
    const int period = std::atoi(argv[4]);
    const int seconds = std::atoi(argv[5]);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    auto next = std::chrono::steady_clock::now();
    // Sleeping until a running deadline keeps the period steady even when sending takes time.
    // Example: a period of 100 ms and 1 second give about ten switches, and the loop ends once the
    // total time has passed.
    for (int turn = 0; std::chrono::steady_clock::now() < end; ++turn) {
        activate(display, windows[turn % 2]);
        next += std::chrono::milliseconds(period);
        std::this_thread::sleep_until(next);
    }
    std::puts("done");
    return 0;
}

} // namespace

// Activates the window first, then asks for full screen; XSync waits until the server has handled
// both requests before the program exits.
int runFullScreen(Display *display, int argc, char **argv)
{
    if (argc < 3) {
        return 2;
    }
    const Window window = std::strtoul(argv[2], nullptr, 0);
    activate(display, window);
    sendRootMessage(display, window, "_NET_WM_STATE", 1,
                    static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False)), 0);
    XSync(display, False);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fputs("usage: x11_client window|grab|switch|fullscreen ...\n", stderr);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("x11_client: no display\n", stderr);
        return 1;
    }
    const std::string mode = argv[1];
    // An unknown mode returns 2, like the usage errors, and every mode returns here, so the
    // display is always closed.
    const int result = mode == "window"       ? runWindow(display, argc, argv)
                       : mode == "grab"       ? runGrab(display, argc, argv)
                       : mode == "switch"     ? runSwitch(display, argc, argv)
                       : mode == "fullscreen" ? runFullScreen(display, argc, argv)
                                              : 2;
    XCloseDisplay(display);
    return result;
}
