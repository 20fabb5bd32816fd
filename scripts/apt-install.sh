#!/usr/bin/env bash
# Installs the named Debian packages that are not installed yet (options such as --no-install-recommends are passed
# on to apt-get). A mirror now and then drops a download or is briefly out of step with its index, and apt-get then
# fails the whole install (exit 100): downloads are retried, and a failed attempt refreshes the index and tries again,
# three attempts in all. apt's output is kept in a log and shown when an attempt fails.
#   bash scripts/apt-install.sh [APT-OPTION...] PACKAGE...
set -euo pipefail

options=()
packages=()
for argument in "$@"; do
  case "$argument" in
    -*) options+=("$argument") ;;
    *) packages+=("$argument") ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ "${#missing[@]}" -gt 0 ] || exit 0

# No questions from package scripts; the variable is set inside sudo, which would not pass it on.
apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
if [ "$(id -u)" -ne 0 ]; then apt=(sudo "${apt[@]}"); fi
log=$(mktemp "${TMPDIR:-/tmp}/glarewell-apt.XXXXXX")
trap 'rm -f "$log"' EXIT

echo "installing: ${missing[*]}"
for attempt in 1 2 3; do
  "${apt[@]}" update -q >"$log" 2>&1 &&
    "${apt[@]}" install -y -q -o Acquire::Retries=3 "${options[@]}" "${missing[@]}" >>"$log" 2>&1 &&
    exit 0
  status=$?
  tail -n 30 "$log" >&2
  echo "apt-get failed (attempt $attempt of 3, exit $status)" >&2
  [ "$attempt" -lt 3 ] && sleep $((attempt * 20))
done
exit "$status"
