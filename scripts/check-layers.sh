#!/usr/bin/env bash
# Checks that every include between the folders of src/ follows the table of allowed edges below: a folder may
# include from itself and from the folders named after it, and nothing else. Includes are written from src/, so
# the first folder of an include names the layer it reaches into.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [state]=""
  [net]=""
  [platform]=""
  [usageimport]="state platform"
  [cloud]="state net platform"
  [update]="net platform"
  [overlays]="state platform"
  [ui]="state platform cloud net"
  [app]="state platform usageimport cloud update net overlays ui"
)

status=0
while IFS= read -r line; do
  file=${line%%:*}
  from=${file#src/}
  from=${from%%/*}
  target=$(sed -E 's/.*#include "([^"/]+)\/.*/\1/' <<<"$line")
  [ "$target" = "$from" ] && continue
  if [ -z "${allowed[$from]+set}" ]; then
    echo "$file: folder '$from' is not in the layer table" >&2
    status=1
    continue
  fi
  if ! grep -qw -- "$target" <<<"${allowed[$from]}"; then
    echo "$file: '$from' may not include from '$target': $line" >&2
    status=1
  fi
done < <(grep -rnE '^#include "[a-z]+/' src --include='*.cpp' --include='*.h')

# The platform backends are private to the platform library: only it and the tests include them.
if grep -rnE '#include "platform/(linux|windows|fake|none)/' src --include='*.cpp' --include='*.h' | grep -v '^src/platform/'; then
  echo "program code outside src/platform includes a platform backend header" >&2
  status=1
fi
exit "$status"
