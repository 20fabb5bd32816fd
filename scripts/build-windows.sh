#!/usr/bin/env bash
# Cross-builds Glarewell for 64-bit Windows on Debian: build-windows/glarewell.exe with the Qt DLLs, plugins and
# MinGW runtime beside it, ready to run under Wine or to copy to a Windows machine, and the Windows test programs.
#   bash scripts/build-windows.sh
# Steps: the MinGW-w64 toolchain, Wine and NSIS from Debian; the provided Qt for Windows (../shared/qt6-mingw, or
# GLAREWELL_QT_MINGW_ARCHIVE) unpacked into build-windows/; libsodium, libesedb and libevtx cross-built from Debian's
# own sources into build-windows/deps (once; a stamp names their versions); then CMake and Ninja.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-windows
archive=${GLAREWELL_QT_MINGW_ARCHIVE:-$root/../shared/qt6-mingw/qt6.4.2-mingw-w64-x86_64.tar.xz}
host=x86_64-w64-mingw32

packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix qt6-base-dev-tools qt6-l10n-tools qt6-tools-dev
  cmake ninja-build pkg-config xz-utils make autoconf automake libtool dpkg-dev wine wine64 nsis)
bash scripts/apt-install.sh "${packages[@]}"

mkdir -p "$out"
# Qt: unpacked again only when the archive changed.
qt=$out/qt6-mingw
stamp=$(sha256sum "$archive" | cut -d' ' -f1)
if [ "$(cat "$qt/.stamp" 2>/dev/null)" != "$stamp" ]; then
  rm -rf "$qt"
  tar -xJf "$archive" -C "$out"
  echo "$stamp" >"$qt/.stamp"
fi

# The C libraries, from the same Debian sources the Linux build's packages come from (with Debian's patches).
# Debian's source index names their versions and fetches them; it is added where the machine has none.
deps=$out/deps
compiler=$($host-gcc-posix -dumpfullversion)
sources=(libsodium libesedb libevtx)
# (As a user, through sudo, as scripts/apt-install.sh does.)
as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list.d/ /etc/apt/sources.list; then
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
    "${as_root[@]}" tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
fi
source_versions() {
  local source
  # apt-cache fails (exit 100) for a source the index lacks; the count below tells.
  for source in "${sources[@]}"; do
    apt-cache showsrc "$source" 2>/dev/null | sed -n 's/^Version: //p' | head -1 || true
  done
}
versions=$(source_versions)
# An index without them (the entry just added, or a mirror out of step) is fetched again: three attempts.
for attempt in 1 2 3; do
  [ "$(wc -w <<<"$versions")" -eq "${#sources[@]}" ] && break
  [ "$attempt" -eq 1 ] || sleep $((attempt * 10))
  "${as_root[@]}" apt-get update -qq || true
  versions=$(source_versions)
done
if [ "$(wc -w <<<"$versions")" -ne "${#sources[@]}" ]; then
  echo "Debian's source index does not name ${sources[*]} (apt-cache showsrc)" >&2
  exit 1
fi
deps_stamp="$compiler $(echo $versions)"
if [ "$(cat "$deps/.stamp" 2>/dev/null)" != "$deps_stamp" ]; then
  rm -rf "$deps" "$out/deps-src"
  mkdir -p "$deps" "$out/deps-src"
  (
    # A mirror drops a download now and then (see scripts/apt-install.sh): three attempts.
    cd "$out/deps-src"
    for attempt in 1 2 3; do
      apt-get source -qq -o Acquire::Retries=3 "${sources[@]}" >../deps-src.log 2>&1 && exit 0
      tail -n 30 ../deps-src.log >&2
      echo "apt-get source failed (attempt $attempt of 3)" >&2
      [ "$attempt" -lt 3 ] || exit 1
      find . -mindepth 1 -delete
      sleep $((attempt * 20))
      "${as_root[@]}" apt-get update -qq || true
    done
  )
  export PKG_CONFIG_LIBDIR=$deps/lib/pkgconfig
  for source in "${sources[@]}"; do
    folder=$(find "$out/deps-src" -maxdepth 1 -type d -name "$source-*" | head -1)
    echo "building $source for Windows ($(basename "$folder"))"
    (
      cd "$folder"
      [ -x configure ] || ./autogen.sh -s >/dev/null 2>&1
      extra=()
      # Only what the signature check needs; no stack protector (it would need libssp's DLL).
      [ "$source" = libsodium ] && extra=(--enable-minimal --disable-ssp)
      # The libyal libraries' thread support includes <Synchapi.h>, a name MinGW's headers spell in lower case; the
      # program reads from one thread.
      [ "$source" != libsodium ] && extra=(--disable-nls --disable-python --disable-multi-threading-support)
      ./configure --host=$host --prefix="$deps" --enable-static --disable-shared --disable-dependency-tracking \
        CC=$host-gcc-posix CFLAGS=-O2 "${extra[@]}" >"$out/deps-src/$source.log" 2>&1
      make -j"$(nproc)" >>"$out/deps-src/$source.log" 2>&1
      make install >>"$out/deps-src/$source.log" 2>&1
    ) || { echo "building $source failed: see $out/deps-src/$source.log" >&2; exit 1; }
  done
  echo "$deps_stamp" >"$deps/.stamp"
fi

export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
if [ ! -f "$out/build.ninja" ]; then
  QT_HOST_PATH=/usr "$qt/bin/qt-cmake" -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DGLAREWELL_WINDOWS_DEPS="$deps" -DGLAREWELL_BUILD_TOOLS=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/wine-run.sh" >/dev/null
fi
# The program and the Windows test programs (ctest runs them through scripts/wine-run.sh).
cmake --build "$out" --parallel "$(nproc)"

# What the program loads beside it (windeployqt does not exist for a cross build): the Qt libraries it links, the
# platform, style and TLS plugins, and the MinGW runtime.
# Qt6Test for the test programs only; the installer leaves it out.
for dll in Qt6Core Qt6Gui Qt6Widgets Qt6Network Qt6Test; do
  cp -u "$qt/bin/$dll.dll" "$out/"
done
for plugin in platforms/qwindows platforms/qoffscreen tls/qschannelbackend imageformats/qico imageformats/qjpeg \
  imageformats/qgif; do
  mkdir -p "$out/$(dirname "$plugin")"
  cp -u "$qt/plugins/$plugin.dll" "$out/$plugin.dll"
done
runtime=/usr/lib/gcc/$host/$($host-gcc-posix -dumpversion)
cp -u "$runtime/libgcc_s_seh-1.dll" "$runtime/libstdc++-6.dll" /usr/$host/lib/libwinpthread-1.dll "$out/"
echo "built $out/glarewell.exe"

# The installer: what is installed is staged first (the program, the libraries and plugins it loads, its assets and
# catalogues), and the installer lists exactly those files, so that the uninstaller removes exactly them.
stage=$out/stage
rm -rf "$stage"
mkdir -p "$stage/translations"
cp "$out/glarewell.exe" "$out"/*.dll "$stage/"
rm -f "$stage/Qt6Test.dll"
cp -r "$out/platforms" "$out/tls" "$out/imageformats" "$root/assets" "$stage/"
rm -f "$stage/platforms/qoffscreen.dll"
cp "$out"/translations/*.qm "$stage/translations/"
# makensis reads the stage's files by their Unix paths; the paths under $INSTDIR take backslashes.
windows_path() { echo "${1//\//\\}"; }
(
  cd "$stage"
  find . -type d | sort | while read -r folder; do
    relative=${folder#./}
    [ "$folder" = . ] && relative=
    echo "SetOutPath \"\$INSTDIR${relative:+\\$(windows_path "$relative")}\""
    find "$folder" -maxdepth 1 -type f | sort | while read -r file; do
      echo "File \"$stage/${file#./}\""
    done
  done
  echo 'SetOutPath "$INSTDIR"'
) >"$out/installer-files.nsh"
(
  cd "$stage"
  find . -type f | sort | while read -r file; do
    echo "Delete \"\$INSTDIR\\$(windows_path "${file#./}")\""
  done
  find . -mindepth 1 -type d | sort -r | while read -r folder; do
    echo "RMDir \"\$INSTDIR\\$(windows_path "${folder#./}")\""
  done
) >"$out/uninstaller-files.nsh"
version=$(sed -n 's/^project(Glarewell VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DFILES="$out/installer-files.nsh" \
  -DUNFILES="$out/uninstaller-files.nsh" -DOUTFILE="$out/Glarewell-Setup.exe" packaging/windows/glarewell.nsi
echo "built $out/Glarewell-Setup.exe"
