#!/usr/bin/env bash
# Checks the Debian package as a user meets it: the desktop entry and the software centre's description validate, the
# package builds (scripts/package.sh), apt can resolve every dependency (a simulation only), it holds exactly the
# files of packaging/package-files.txt, and the program unpacked from it starts in a private X session with its tray
# icon, its window (grouped under the desktop entry's StartupWMClass), its logo and catalogue found in the installed
# layout and a start-at-login entry that starts the installed program.
set -euo pipefail
cd "$(dirname "$0")/.."
app_id=com.brookvane.Glarewell

echo "== desktop entry and metainfo"
desktop-file-validate "packaging/$app_id.desktop"
# --strict fails on warnings and infos as well as errors.
appstreamcli validate --no-net --strict "packaging/$app_id.metainfo.xml"
# Every screenshot the metainfo names is kept in the repository at the size it states.
mapfile -t shots < <(grep -o '<image[^>]*>[^<]*' "packaging/$app_id.metainfo.xml" |
  sed -E 's/.*width="([0-9]+)" height="([0-9]+)".*\/([^/]+)$/\3 \1x\2/')
[ "${#shots[@]}" -ge 3 ] || { echo "expected at least three screenshots in the metainfo" >&2; exit 1; }
for shot in "${shots[@]}"; do
  read -r name size <<<"$shot"
  file "packaging/screenshots/$name" | grep -q "PNG image data, ${size/x/ x }," ||
    { echo "packaging/screenshots/$name is missing or not a ${size} PNG" >&2; exit 1; }
done
echo "desktop entry, metainfo and ${#shots[@]} screenshots ok"

echo "== package"
started=$(date +%s)
deb=$(bash scripts/package.sh | tail -n 1)
echo "built $deb in $(($(date +%s) - started)) s"
control_depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $control_depends"
# Loaded at run time as plugins, so dpkg-shlibdeps alone would not name them.
for needed in qt6-qpa-plugins libqt6network6 libqt6multimedia6 gstreamer1.0-plugins-base \
  gstreamer1.0-plugins-good; do
  grep -Eq "(^|, )$needed( |,|$)" <<<"$control_depends" || { echo "Depends lacks $needed" >&2; exit 1; }
done

echo "== dependencies resolve"
# A simulation: nothing is installed. apt reports unmet dependencies with a non-zero exit.
apt-get install --simulate "$deb" >"${TMPDIR:-/tmp}/glarewell-apt-simulate.log" 2>&1 ||
  { cat "${TMPDIR:-/tmp}/glarewell-apt-simulate.log" >&2; exit 1; }
grep -q '^Inst glarewell ' "${TMPDIR:-/tmp}/glarewell-apt-simulate.log" ||
  { cat "${TMPDIR:-/tmp}/glarewell-apt-simulate.log" >&2; echo "apt would not install glarewell" >&2; exit 1; }
echo "apt resolves every dependency"

echo "== contents"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch/root"
diff -u packaging/package-files.txt <(cd "$scratch/root" && find . ! -type d | sed 's|^\./|/|' | LC_ALL=C sort)
echo "contents ok ($(wc -l <packaging/package-files.txt) files)"

echo "== the installed program in a private X session"
bash scripts/with-x-session.sh bash scripts/test-installed-program.sh "$scratch/root"
