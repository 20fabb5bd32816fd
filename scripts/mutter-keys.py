#!/usr/bin/python3
"""Types text into a headless mutter through its remote desktop service (org.gnome.Mutter.RemoteDesktop) on the
session bus in DBUS_SESSION_BUS_ADDRESS: input as a user's keyboard gives it, which also resets mutter's idle time.
usage: mutter-keys.py TEXT"""
import sys
import time

from gi.repository import Gio, GLib

RD = "org.gnome.Mutter.RemoteDesktop"


def call(bus, path, iface, method, signature=None, args=()):
    params = GLib.Variant(signature, args) if signature else None
    return bus.call_sync(RD, path, iface, method, params, None, Gio.DBusCallFlags.NONE, 10000, None)


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    session = call(bus, "/org/gnome/Mutter/RemoteDesktop", RD, "CreateSession").unpack()[0]
    call(bus, session, RD + ".Session", "Start")
    try:
        for ch in sys.argv[1]:
            for pressed in (True, False):
                call(bus, session, RD + ".Session", "NotifyKeyboardKeysym", "(ub)", (ord(ch), pressed))
                time.sleep(0.02)
    finally:
        call(bus, session, RD + ".Session", "Stop")


main()
