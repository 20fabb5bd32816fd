/*
 * Drives FilterOverlayController on a real X server with a compositing manager, checking what the
 * screen shows, where input goes and how the overlays are stacked. Most tests build their own
 * AppState, X11WindowStacking and AutoPause and make a controller from them; syncOverlays creates
 * the overlays per screen and updateOverlays applies the state. Expected colours come from
 * blended(), which uses FilterLevels::paintAlpha for its alphas, and single screen pixels are
 * grabbed and compared within a small tolerance. Xlib helpers read the stacking order of the
 * root's children, and /proc/self/smaps is read for pixel buffers shared with the server.
 */
#include "TempStore.h"
#include "overlays/FilterLevels.h"
#include "overlays/FilterOverlayController.h"
#include "overlays/FilterOverlayWindow.h"
#include "platform/linux/x11/X11Connection.h"
#include "platform/linux/x11/X11SolidWindowFill.h"
#include "platform/linux/x11/X11WindowStacking.h"
#include "state/AppState.h"
#include "state/AutoPause.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QPropertyAnimation>
#include <QScreen>
#include <QWidget>
#include <QtTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

const QColor kBackdropColor(40, 120, 200);
const QRect kBackdropRect(200, 150, 400, 300);

// A plain window of one known colour that records the input it receives.
class Backdrop : public QWidget {
public:
    // Frameless so its whole rectangle is the known colour; autofill with the palette paints it
    // without a paintEvent.
    Backdrop()
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, kBackdropColor);
        setPalette(palette);
        setGeometry(kBackdropRect);
    }
    // Filled by the event handlers, so the test can see which input passed through the overlay.
    QList<QPoint> clicks;
    QString typed;

protected:
    // Global positions, so clicks compare directly with the point the pointer was moved to.
    void mousePressEvent(QMouseEvent *event) override { clicks.append(event->globalPosition().toPoint()); }
    void keyPressEvent(QKeyEvent *event) override { typed += event->text(); }
};

// Grabs one pixel under the global point, converted to that screen's local coordinates; an invalid
// colour comes back when no screen is there or the grab fails, and near() rejects invalid colours.
QColor screenPixel(const QPoint &global)
{
    QScreen *screen = QGuiApplication::screenAt(global);
    if (!screen) {
        return {};
    }
    const QPoint local = global - screen->geometry().topLeft();
    const QImage image = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
    return image.isNull() ? QColor() : image.pixelColor(0, 0);
}

bool near(const QColor &a, const QColor &b, int tolerance)
{
    return a.isValid() && qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

QString describe(const QColor &actual, const QColor &expected)
{
    return QStringLiteral("screen shows %1, expected %2").arg(actual.name(), expected.name());
}

// The compositor lays the overlay's premultiplied pixels (black dim, then the tint over it) on the backdrop.
QColor blended(const QColor &background, const QColor &tint, double tintOpacity, double dimOpacity)
{
    // Dim lies under tint: each channel is tint*t + background*(1-t)*(1-d), with t and d the paint
    // alphas over 255. With t = 0.5 and d = 0.2, a tint channel of 200 over a background of 100
    // gives 100 + 100*0.5*0.8 = 140.
    const double t = FilterLevels::paintAlpha(tintOpacity) / 255.0;
    const double d = FilterLevels::paintAlpha(dimOpacity) / 255.0;
    const auto channel = [&](int bg, int tc) { return qBound(0, qRound(tc * t + bg * (1 - t) * (1 - d)), 255); };
    return QColor(channel(background.red(), tint.red()), channel(background.green(), tint.green()),
                  channel(background.blue(), tint.blue()));
}

bool runXdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// The child of the root that holds the window (the window manager's frame), or 0.
Window topLevelOf(Display *display, Window window)
{
    // Climbs parents until the parent is the root; it returns 0 when XQueryTree fails or after 8
    // levels without reaching the root.
    Window current = window;
    for (int depth = 0; depth < 8; ++depth) {
        Window root = 0;
        Window parent = 0;
        Window *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, current, &root, &parent, &children, &count)) {
            return 0;
        }
        // XQueryTree allocates the child list even though only the parent is used here, so it is
        // freed.
        if (children) {
            XFree(children);
        }
        if (parent == root) {
            return current;
        }
        current = parent;
    }
    return 0;
}

// Position of the window's frame among the root's children, bottom to top; -1 when not found.
int stackingIndex(Display *display, Window window)
{
    const Window top = topLevelOf(display, window);
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    int index = -1;
    // The root's children come bottom to top, so a greater index is higher in the stack; -1 also
    // results when topLevelOf returned 0.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            if (children[i] == top) {
                index = static_cast<int>(i);
            }
        }
        XFree(children);
    }
    return index;
}

// Asks the window manager to keep another client's window above others, as an always-on-top player would.
void askKeepAbove(Display *display, Window window)
{
    // An EWMH _NET_WM_STATE request: data.l[0] = 1 adds the state, l[1] names ABOVE and l[3] = 1
    // marks the sender as a normal application; it goes to the root with the substructure masks so
    // the window manager receives it.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_ABOVE", False));
    event.xclient.data.l[3] = 1;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

// The largest mapping this process shares with the X server (MIT-SHM backing stores: System V segments or
// descriptors the server created), in bytes.
qint64 largestSharedPixelBuffer()
{
    // Returns -1 when smaps cannot be opened and 0 when no matching mapping exists.
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) {
        return -1;
    }
    qint64 largest = 0;
    bool shared = false;
    const QList<QByteArray> lines = smaps.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A mapping's header line has an address range with '-' as its first field and at least
        // five fields, the sixth being the path if present; the Size: lines after it are in kB,
        // hence the factor of 1024.
        if (fields.size() >= 5 && fields.at(0).contains('-') && !fields.at(0).endsWith(':')) {
            const QByteArray name = fields.size() > 5 ? fields.at(5) : QByteArray();
            shared = name.startsWith("/SYSV") || name.startsWith("/memfd:");
        } else if (shared && line.startsWith("Size:")) {
            largest = qMax(largest, fields.value(1).toLongLong() * 1024);
        }
    }
    return largest;
}

bool runXrandr(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xrandr"), arguments) == 0;
}

} // namespace

class TestFilterOverlayX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("needs an X server");
        }
    }

    // With protection on, every pixel of the screen shows the backdrop dimmed and tinted by the expected
    // alpha; with protection off the backdrop shows unchanged.
    // The same, whether the overlay paints its colour or the X server fills the window with it.
    void blendsOverTheDesktop_data()
    {
        QTest::addColumn<int>("intensity");
        QTest::addColumn<int>("dimming");
        QTest::addColumn<QColor>("tint");
        QTest::addColumn<bool>("serverFilled");
        // Each case runs twice, once with the overlay painting its colour and once with the X
        // server filling it, so rows read like "defaults, painted".
        for (const bool serverFilled : {false, true}) {
            const char *path = serverFilled ? "filled by the server" : "painted";
            QTest::addRow("defaults, %s", path) << 52 << 34 << QColor(255, 87, 34) << serverFilled;
            QTest::addRow("strong sleep, %s", path) << 100 << 100 << QColor(244, 67, 54) << serverFilled;
            QTest::addRow("tint only, %s", path) << 80 << 0 << QColor(76, 175, 80) << serverFilled;
            QTest::addRow("dim only, %s", path) << 0 << 70 << QColor(255, 193, 7) << serverFilled;
        }
    }

    void blendsOverTheDesktop()
    {
        QFETCH(int, intensity);
        QFETCH(int, dimming);
        QFETCH(QColor, tint);
        QFETCH(bool, serverFilled);
        TempStore store;
        AppState state;
        X11WindowStacking stacking;
        X11SolidWindowFill fill;
        // Transitions are off so the new levels show at once and the screen can be sampled without
        // waiting for an animation.
        state.setSmoothTransitionEnabled(false);
        state.setFilterIntensity(intensity);
        state.setDimmingStrength(dimming);
        state.setSelectedFilterColor(tint);

        Backdrop backdrop;
        backdrop.show();
        QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
        // The backdrop's centre, the screen's top-left corner and its bottom-right one (the tray panel).
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The corner probes are inset by 2 pixels so they stay on the screen.
        const QList<QPoint> probes = {kBackdropRect.center(), screen.topLeft() + QPoint(2, 2),
                                      screen.bottomRight() - QPoint(2, 2)};
        // The before colours are recorded only once the backdrop really shows; the corners keep
        // whatever desktop or panel lies there, and the expectation is built from that.
        QTRY_VERIFY2(near(screenPixel(probes[0]), kBackdropColor, 2),
                     qPrintable(describe(screenPixel(probes[0]), kBackdropColor)));
        QList<QColor> before;
        for (const QPoint &probe : probes) {
            before.append(screenPixel(probe));
        }

        AutoPause autoPause;
        FilterOverlayController controller(state, stacking, autoPause);
        if (serverFilled) {
            controller.setSolidFill(&fill);
        }
        controller.syncOverlays();
        // setSolidFill is called before syncOverlays here, and each overlay must then report
        // whether the server fills it.
        for (FilterOverlayWindow *overlay : controller.overlays()) {
            QCOMPARE(overlay->isSolidFilled(), serverFilled);
        }
        state.setProtectionEnabled(true);
        controller.updateOverlays();
        // The levels are taken from the controller, so the expectation follows whatever mapping
        // from intensity and dimming the controller uses.
        const FilterLevels levels = controller.levels();
        for (int i = 0; i < probes.size(); ++i) {
            // Tolerance 3 with the overlay on and 2 without it, allowing for rounding in the
            // blend.
            const QColor expected = blended(before[i], tint, levels.tint, levels.dim);
            QTRY_VERIFY2(near(screenPixel(probes[i]), expected, 3),
                         qPrintable(describe(screenPixel(probes[i]), expected)));
        }

        state.setProtectionEnabled(false);
        controller.updateOverlays();
        for (int i = 0; i < probes.size(); ++i) {
            QTRY_VERIFY2(near(screenPixel(probes[i]), before[i], 2),
                         qPrintable(describe(screenPixel(probes[i]), before[i])));
        }
    }

    // A transition shows its in-between colours on screen, also when the X server fills the window: halfway
    // through, the screen shows the blend of the halfway opacities. Only the painted overlay keeps a pixel buffer
    // shared with the server.
    void transitionsAndPixelBuffer_data()
    {
        QTest::addColumn<bool>("serverFilled");
        QTest::newRow("painted") << false;
        QTest::newRow("filled by the server") << true;
    }

    void transitionsAndPixelBuffer()
    {
        QFETCH(bool, serverFilled);
        TempStore store;
        AppState state;
        X11WindowStacking stacking;
        X11SolidWindowFill fill;
        // Full intensity and dimming with transitions on, so halfway values differ clearly from
        // both ends.
        state.setSmoothTransitionEnabled(true);
        state.setFilterIntensity(100);
        state.setDimmingStrength(100);
        state.setSelectedFilterColor(QColor(76, 175, 80));

        Backdrop backdrop;
        backdrop.show();
        QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
        const QPoint probe = kBackdropRect.center();
        QTRY_VERIFY(near(screenPixel(probe), kBackdropColor, 2));

        AutoPause autoPause;
        FilterOverlayController controller(state, stacking, autoPause);
        if (serverFilled) {
            controller.setSolidFill(&fill);
        }
        controller.syncOverlays();
        state.setProtectionEnabled(true);
        controller.updateOverlays();
        FilterOverlayWindow *overlay = controller.overlayFor(QGuiApplication::primaryScreen());
        QVERIFY(overlay);
        const QList<QPropertyAnimation *> animations = overlay->findChildren<QPropertyAnimation *>();
        // Exactly two animations are expected on the overlay; both are paused and set to half of
        // kTransitionMs so the screen holds the halfway state.
        QCOMPARE(animations.size(), 2);
        for (QPropertyAnimation *animation : animations) {
            animation->pause();
            animation->setCurrentTime(FilterOverlayController::kTransitionMs / 2);
        }
        const FilterLevels levels = controller.levels();
        // Halfway, the tint opacity must be half its target within 0.01; the expected colour is
        // then built from the overlay's current opacities instead of assumed ones.
        QVERIFY(qAbs(overlay->tintOpacity() - levels.tint / 2) < 0.01);
        const QColor halfway =
            blended(kBackdropColor, state.selectedFilterColor(), overlay->tintOpacity(), overlay->dimOpacity());
        QTRY_VERIFY2(near(screenPixel(probe), halfway, 3), qPrintable(describe(screenPixel(probe), halfway)));
        for (QPropertyAnimation *animation : animations) {
            animation->setCurrentTime(FilterOverlayController::kTransitionMs);
        }
        const QColor end = blended(kBackdropColor, state.selectedFilterColor(), levels.tint, levels.dim);
        QTRY_VERIFY2(near(screenPixel(probe), end, 3), qPrintable(describe(screenPixel(probe), end)));

        // Bytes of a full buffer at 4 per device pixel: a 1280x800 overlay at ratio 1 needs
        // 4,096,000. A painted overlay must share a mapping at least that large, a server-filled
        // one none that large.
        const QSize size = overlay->size() * overlay->devicePixelRatio();
        const qint64 overlayBytes = qint64(size.width()) * size.height() * 4;
        if (serverFilled) {
            QVERIFY2(largestSharedPixelBuffer() < overlayBytes,
                     qPrintable(QString::number(largestSharedPixelBuffer())));
        } else {
            QVERIFY2(largestSharedPixelBuffer() >= overlayBytes,
                     qPrintable(QString::number(largestSharedPixelBuffer())));
        }
    }

    // Clicks and keys go through the overlay to the window below, and the overlay never takes the focus.
    void inputPassesThrough()
    {
        TempStore store;
        AppState state;
        X11WindowStacking stacking;
        state.setSmoothTransitionEnabled(false);
        state.setFilterIntensity(100);
        state.setDimmingStrength(50);

        Backdrop backdrop;
        backdrop.show();
        QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
        const QPoint probe = kBackdropRect.center() + QPoint(30, -20);

        AutoPause autoPause;
        FilterOverlayController controller(state, stacking, autoPause);
        controller.syncOverlays();
        state.setProtectionEnabled(true);
        controller.updateOverlays();
        controller.ensureVisible();
        const FilterLevels levels = controller.levels();
        const QColor expected = blended(kBackdropColor, state.selectedFilterColor(), levels.tint, levels.dim);
        // Only click once the overlay is really on screen above the backdrop.
        QTRY_VERIFY2(near(screenPixel(probe), expected, 3), qPrintable(describe(screenPixel(probe), expected)));

        // (No "--sync": it waits forever when the pointer already is at that spot.)
        QVERIFY(runXdotool({QStringLiteral("mousemove"), QString::number(probe.x()), QString::number(probe.y())}));
        // The move was made without --sync, so the test waits until Qt sees the pointer at the
        // probe.
        QTRY_COMPARE(QCursor::pos(), probe);
        QVERIFY(runXdotool({QStringLiteral("click"), QStringLiteral("1")}));
        QTRY_COMPARE(backdrop.clicks.size(), 1);
        // The click must reach the backdrop at the probe point itself, through the overlay.
        QCOMPARE(backdrop.clicks.first(), probe);

        // Keys go to the active window, so the backdrop must be active before typing.
        QTRY_VERIFY(backdrop.windowHandle()->isActive());
        QVERIFY(runXdotool(
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("eyes")}));
        QTRY_COMPARE(backdrop.typed, QStringLiteral("eyes"));
        for (FilterOverlayWindow *overlay : controller.overlays()) {
            QVERIFY(overlay->isVisible());
            QVERIFY(!overlay->isActiveWindow());
        }
    }

    // Plugging in a monitor gives it exactly one new overlay; unplugging deletes only that one.
    void followsMonitors()
    {
        TempStore store;
        AppState state;
        X11WindowStacking stacking;
        state.setSmoothTransitionEnabled(false);
        state.setProtectionEnabled(true);
        AutoPause autoPause;
        FilterOverlayController controller(state, stacking, autoPause);
        // Screen additions and removals rerun sync and update, with the controller as context
        // object so the connections end with it.
        const auto resync = [&] {
            controller.syncOverlays();
            controller.updateOverlays();
        };
        connect(qApp, &QGuiApplication::screenAdded, &controller, resync);
        connect(qApp, &QGuiApplication::screenRemoved, &controller, resync);
        resync();
        const int initial = controller.overlayCount();
        QCOMPARE(initial, static_cast<int>(QGuiApplication::screens().size()));
        const QList<FilterOverlayWindow *> original = controller.overlays();

        const QString monitor = QStringLiteral("glarewell-test");
        const QRect extraRect(640, 400, 640, 400);
        // Adds a virtual 640x400 monitor at 640,400 with no output behind it; the scope guard
        // deletes it even when a check below fails.
        QVERIFY(runXrandr({QStringLiteral("--setmonitor"), monitor, QStringLiteral("640/169x400/106+640+400"),
                           QStringLiteral("none")}));
        const auto cleanup = qScopeGuard([&] { runXrandr({QStringLiteral("--delmonitor"), monitor}); });
        QTRY_COMPARE(controller.overlayCount(), initial + 1);
        QScreen *extra = nullptr;
        // The new QScreen is found by the monitor name given to xrandr.
        for (QScreen *screen : QGuiApplication::screens()) {
            if (screen->name() == monitor) {
                extra = screen;
            }
        }
        QVERIFY(extra);
        FilterOverlayWindow *addedOverlay = controller.overlayFor(extra);
        QVERIFY(addedOverlay);
        QVERIFY(!original.contains(addedOverlay));
        QCOMPARE(addedOverlay->geometry(), extraRect);
        QVERIFY(addedOverlay->isVisible());
        // QPointer becomes null once the overlay object is deleted, showing that unplugging
        // destroys it and does not only hide it.
        QPointer<FilterOverlayWindow> added = addedOverlay;
        for (FilterOverlayWindow *overlay : original) {
            QVERIFY(controller.overlays().contains(overlay));
        }

        QVERIFY(runXrandr({QStringLiteral("--delmonitor"), monitor}));
        QTRY_COMPARE(controller.overlayCount(), initial);
        QTRY_VERIFY(added.isNull());
        QCOMPARE(controller.overlays().size(), original.size());
        for (FilterOverlayWindow *overlay : original) {
            QVERIFY(controller.overlays().contains(overlay));
            QVERIFY(overlay->isVisible());
        }
    }

    // Nothing is asked of the X server while nothing changes on the screen; when another program's window is
    // put above everything, the overlay goes back on top of it.
    void keptOnTopWithoutPolling()
    {
        TempStore store;
        AppState state;
        X11WindowStacking stacking;
        // serverRequests is compared before and after idle periods and must not change while
        // nothing happens on screen.
        QVERIFY(stacking.reportsStackingChanges());
        state.setSmoothTransitionEnabled(false);
        state.setFilterIntensity(60);
        AutoPause autoPause;
        FilterOverlayController controller(state, stacking, autoPause);
        controller.syncOverlays();
        state.setProtectionEnabled(true);
        controller.updateOverlays();
        FilterOverlayWindow *overlay = controller.overlayFor(QGuiApplication::primaryScreen());
        QVERIFY(overlay);
        QVERIFY(QTest::qWaitForWindowExposed(overlay));
        // Lets the first showing settle before the count is taken.
        QTest::qWait(300);

        const int requests = stacking.serverRequests();
        QTest::qWait(2500);
        QCOMPARE(stacking.serverRequests(), requests);
        // A refresh after an unrelated change (the usage tick runs one every 30 s) asks nothing either.
        state.setBreakReminderEnabled(true);
        controller.syncOverlays();
        controller.updateOverlays();
        QTest::qWait(300);
        QCOMPARE(stacking.serverRequests(), requests);

        Display *display = X11Connection::display();
        QVERIFY(display);
        const Window ours = static_cast<Window>(overlay->winId());
        QProcess other;
        other.start(QStringLiteral("xmessage"),
                    {QStringLiteral("-name"), QStringLiteral("glarewell-above"), QStringLiteral("always on top")});
        QVERIFY(other.waitForStarted());
        const auto stop = qScopeGuard([&] {
            other.kill();
            other.waitForFinished();
        });
        QProcess search;
        // --sync makes xdotool wait until the window exists; the first id printed, in decimal, is
        // used.
        search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                                 QStringLiteral("--classname"), QStringLiteral("glarewell-above")});
        QVERIFY(search.waitForFinished(10000));
        const Window theirs = search.readAllStandardOutput().trimmed().split('\n').value(0).toULong();
        QVERIFY(theirs != 0);
        // The spy is attached before the request so the report it causes is not missed.
        QSignalSpy reports(&stacking, &WindowStacking::stackingChanged);
        askKeepAbove(display, theirs);
        QTRY_VERIFY(reports.size() >= 1);
        // A greater index is higher, so the overlay's frame must end up above the other client's.
        QTRY_VERIFY2(stackingIndex(display, ours) > stackingIndex(display, theirs),
                     qPrintable(QStringLiteral("overlay at %1, other window at %2")
                                    .arg(stackingIndex(display, ours))
                                    .arg(stackingIndex(display, theirs))));
        // Back to rest: no further requests once the order is settled.
        QTest::qWait(500);
        // Once the order has settled, the count must again stay fixed for 1.5 seconds.
        const int settled = stacking.serverRequests();
        QTest::qWait(1500);
        QCOMPARE(stacking.serverRequests(), settled);
    }

    // Our own window in front counts as ours, another program's window does not.
    void ownWindowActive()
    {
        X11WindowStacking stacking;
        Backdrop backdrop;
        backdrop.show();
        QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
        backdrop.activateWindow();
        QTRY_VERIFY(backdrop.windowHandle()->isActive());
        QTRY_VERIFY(stacking.ownWindowActive());

        QProcess other;
        other.start(QStringLiteral("xmessage"),
                    {QStringLiteral("-name"), QStringLiteral("glarewell-other"), QStringLiteral("another program")});
        QVERIFY(other.waitForStarted());
        const auto stop = qScopeGuard([&] {
            other.kill();
            other.waitForFinished();
        });
        // One xdotool call finds the window by class name and activates it, each step waiting with
        // --sync.
        QVERIFY(runXdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--classname"),
                            QStringLiteral("glarewell-other"), QStringLiteral("windowactivate"),
                            QStringLiteral("--sync")}));
        QTRY_VERIFY(!stacking.ownWindowActive());
    }

    // The session runs a compositing manager, so translucent windows are blended.
    void compositorDetected() { QVERIFY(X11WindowStacking().canBlendWindows()); }
};

QTEST_MAIN(TestFilterOverlayX11)
#include "tst_filteroverlayx11.moc"
