#!/usr/bin/python3
"""Sees and drives a headless mutter as a user would, through its own services on the session bus in
DBUS_SESSION_BUS_ADDRESS: screenshots from org.gnome.Mutter.ScreenCast (one PipeWire stream per monitor, read with
GStreamer), pointer and keyboard input through org.gnome.Mutter.RemoteDesktop (which also resets mutter's idle time).
usage: mutter-remote.py shot OUT.png     the whole layout, monitors at their places
       mutter-remote.py click X,Y        a left click at global coordinates
       mutter-remote.py type TEXT        the text's characters as key presses"""
import os
import subprocess
import sys
import tempfile
import time

from gi.repository import Gio, GLib

RD = "org.gnome.Mutter.RemoteDesktop"
SC = "org.gnome.Mutter.ScreenCast"
BUS = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def call(service, path, iface, method, signature=None, args=()):
    params = GLib.Variant(signature, args) if signature else None
    return BUS.call_sync(service, path, iface, method, params, None, Gio.DBusCallFlags.NONE, 10000, None).unpack()


def monitors():
    """connector -> (x, y, width, height) of the current layout."""
    _, physical, logical, _ = call("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                                   "org.gnome.Mutter.DisplayConfig", "GetCurrentState")
    sizes = {}
    for monitor in physical:
        for mode in monitor[1]:
            if mode[6].get("is-current"):
                sizes[monitor[0][0]] = (mode[1], mode[2])
    layout = {}
    for x, y, _scale, _transform, _primary, connectors, _ in logical:
        for connector, *_ in connectors:
            layout[connector] = (x, y) + sizes[connector]
    return layout


class Session:
    def __init__(self, layout, streams):
        self.layout = layout
        self.rd = call(RD, "/org/gnome/Mutter/RemoteDesktop", RD, "CreateSession")[0]
        self.streams = {}
        self.nodes = {}
        if streams:
            sid = call(RD, self.rd, "org.freedesktop.DBus.Properties", "Get", "(ss)", (RD + ".Session", "SessionId"))[0]
            sc = call(SC, "/org/gnome/Mutter/ScreenCast", SC, "CreateSession", "(a{sv})",
                      ({"remote-desktop-session-id": GLib.Variant("s", sid)},))[0]
            for connector in sorted(layout):
                self.streams[connector] = call(SC, sc, SC + ".Session", "RecordMonitor", "(sa{sv})",
                                               (connector, {"cursor-mode": GLib.Variant("u", 0)}))[0]
        subscriptions = [BUS.signal_subscribe(SC, SC + ".Stream", "PipeWireStreamAdded", path, None, 0, self._added)
                         for path in self.streams.values()]
        call(RD, self.rd, RD + ".Session", "Start")
        context = GLib.MainContext.default()
        deadline = time.time() + 10
        while len(self.nodes) < len(self.streams) and time.time() < deadline:
            context.iteration(False)
            time.sleep(0.01)
        for subscription in subscriptions:
            BUS.signal_unsubscribe(subscription)
        if len(self.nodes) < len(self.streams):
            raise SystemExit("mutter-remote: no PipeWire stream")

    def _added(self, _connection, _sender, path, _iface, _signal, params, *_):
        for connector, stream in self.streams.items():
            if stream == path:
                self.nodes[connector] = params.unpack()[0]

    def stop(self):
        call(RD, self.rd, RD + ".Session", "Stop")

    def session_call(self, method, signature, args):
        call(RD, self.rd, RD + ".Session", method, signature, args)

    def shot(self, out):
        from PIL import Image
        width = max(x + w for x, y, w, h in self.layout.values())
        height = max(y + h for x, y, w, h in self.layout.values())
        canvas = Image.new("RGB", (width, height))
        with tempfile.TemporaryDirectory() as folder:
            for connector, node in self.nodes.items():
                part = os.path.join(folder, connector + ".png")
                subprocess.run(["gst-launch-1.0", "-q", "pipewiresrc", "path=%d" % node, "num-buffers=1",
                                "always-copy=true", "!", "videoconvert", "!", "pngenc", "snapshot=false", "!",
                                "filesink", "location=" + part], check=True, timeout=30)
                x, y, _, _ = self.layout[connector]
                canvas.paste(Image.open(part).convert("RGB"), (x, y))
        canvas.save(out)

    def click(self, x, y):
        for connector, (mx, my, w, h) in self.layout.items():
            if mx <= x < mx + w and my <= y < my + h:
                # The pointer moves there from a pixel away: a window mapped under a pointer that stands still is
                # not entered, and its click would go nowhere.
                nudge = 1 if x + 1 < mx + w else -1
                for px in (x + nudge, x):
                    self.session_call("NotifyPointerMotionAbsolute", "(sdd)", (self.streams[connector], px - mx, y - my))
                    time.sleep(0.1)
                for pressed in (True, False):
                    self.session_call("NotifyPointerButton", "(ib)", (0x110, pressed))  # BTN_LEFT
                    time.sleep(0.05)
                return
        raise SystemExit("mutter-remote: %d,%d lies outside every monitor" % (x, y))

    def type(self, text):
        # A new session's virtual keyboard drops its first key: a Shift press goes first.
        for pressed in (True, False):
            self.session_call("NotifyKeyboardKeysym", "(ub)", (0xFFE1, pressed))
            time.sleep(0.05)
        for ch in text:
            for pressed in (True, False):
                self.session_call("NotifyKeyboardKeysym", "(ub)", (ord(ch), pressed))
                time.sleep(0.02)


def main():
    action = sys.argv[1]
    layout = monitors()
    session = Session(layout, streams=action in ("shot", "click"))
    try:
        if action == "shot":
            session.shot(sys.argv[2])
        elif action == "click":
            x, y = (float(v) for v in sys.argv[2].split(","))
            session.click(x, y)
        elif action == "type":
            session.type(sys.argv[2])
        else:
            raise SystemExit(__doc__)
    finally:
        time.sleep(0.2)
        session.stop()


main()
