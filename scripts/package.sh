#!/usr/bin/env bash
# Builds the Debian package (glarewell_<version>_<arch>.deb) in its own build folder (build-pkg, Release, installed
# under /usr) and prints its path on the last line. Only what is installed is built: no tests, benchmarks or tools.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh >&2
cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DGLAREWELL_BUILD_TESTS=OFF -DGLAREWELL_BUILD_TOOLS=OFF >&2
cmake --build build-pkg --parallel "$(nproc)" >&2
rm -f build-pkg/glarewell_*.deb
(cd build-pkg && cpack -G DEB >&2)
package=$(ls build-pkg/glarewell_*.deb)
echo "$PWD/$package"
