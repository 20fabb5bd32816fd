#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test Glarewell. Safe to run again.
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build g++ pkg-config clang-format
  # the fuzzing harnesses (scripts/fuzz.sh): clang with libFuzzer and its sanitizer runtimes
  clang libclang-rt-14-dev
  # Qt 6 and X11
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-multimedia-dev
  # Qt Multimedia's GStreamer backend needs the base and good plugins (playbin, wavparse, audio sinks)
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  qt6-qpa-plugins libgl-dev libx11-dev libxss-dev libxext-dev libx11-xcb-dev libxcb1-dev
  # the overlays follow the stacking order and the compositor (XFixes); gamma ramps through XRandR
  libxcb-xfixes0-dev libxcb-randr0-dev libxrandr-dev
  # which client owns a window that names no process (X Resource extension)
  libxcb-res0-dev
  # the desktop's light/dark switch through GSettings, and the GNOME schema its test writes with the keyfile backend
  libglib2.0-dev gsettings-desktop-schemas
  # fonts so the UI renders text
  fonts-dejavu-core fonts-noto-core
  # private X session for the X11 tests and screenshots
  xvfb xauth openbox trayer xcompmgr xdotool x11-xserver-utils x11-utils imagemagick
  # an X server whose outputs keep gamma ramps (Xvfb keeps none), for the gamma-ramp tests
  xserver-xorg-core xserver-xorg-video-dummy
  # Wayland: the idle protocols' client glue (libwayland, the protocols' XML, wayland-scanner)
  libwayland-dev wayland-protocols plasma-wayland-protocols
  # headless Wayland sessions for the Wayland tests (scripts/with-wayland-session.sh): sway with Xwayland, grim for
  # screenshots, wtype for keys, foot as a native window; mutter with PipeWire and WirePlumber for its screen casts
  # (screenshots) and remote desktop (input), read through GStreamer and Python's GObject bindings; Qt's Wayland plugin
  sway grim wtype foot xwayland mutter pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-tools python3-gi
  python3-pil qt6-wayland
  # the Wayland program test closes the program's window as the user does (through the window manager)
  wmctrl
  # D-Bus for keep-awake and lock
  dbus dbus-x11
  # the desktop's keyring for the cloud tokens; its test runs a private gnome-keyring (secret-tool to look inside)
  qtkeychain-qt6-dev gnome-keyring libsecret-tools dbus-daemon
  # update manifests are signed (Ed25519): checked and made with libsodium
  libsodium-dev
  # usage import: Windows usage database and event log readers, the systemd journal, and the tool that builds
  # a journal file for the journal test
  libesedb-dev libbfio-dev libevtx-dev libsystemd-dev systemd-journal-remote
  # quiet during calls: microphone capture streams through libpulse (PulseAudio or PipeWire's pulse server); the test
  # starts a private PulseAudio server and records from it with parecord
  libpulse-dev pulseaudio pulseaudio-utils
  # translations: lupdate and lrelease, and Qt's CMake functions for them
  qt6-l10n-tools qt6-tools-dev
  # the Debian package (scripts/package.sh): cpack's DEB generator uses dpkg-shlibdeps (dpkg-dev), fakeroot and file;
  # its test checks the desktop entry and the software centre's description
  dpkg-dev fakeroot file desktop-file-utils appstream
  # PostgreSQL 15 for the backend schema tests (they start a private server of their own)
  postgresql
)

bash "$(dirname "$0")/apt-install.sh" --no-install-recommends "${packages[@]}"
