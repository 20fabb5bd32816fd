#!/usr/bin/env bash
# Builds Glarewell and runs every test: the formatting check, the layering check, the offscreen unit tests and,
# inside a private X session, the tests that need a real X server; the Debian package (built in build-pkg, checked and
# its program started from it, scripts/test-package.sh); the Windows build (cross-built with MinGW-w64 in
# build-windows, scripts/build-windows.sh), its tests, program and installer under Wine; then the unit tests once more, built with
# AddressSanitizer and UndefinedBehaviorSanitizer in a second build folder (build-asan), and last the fuzzing
# harnesses' regression pass over their committed inputs (built with clang in build-fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

echo "== formatting"
mapfile -t sources < <(find src tests bench tools fuzz -name '*.cpp' -o -name '*.h' | sort)
clang-format --dry-run --Werror "${sources[@]}"
echo "formatting ok (${#sources[@]} files)"

echo "== layering"
bash scripts/check-layers.sh
echo "layering ok"

echo "== tests"
rm -rf build/test-home
bash scripts/with-x-session.sh ctest --test-dir build --output-on-failure --no-tests=error "$@"

echo "== package"
bash scripts/test-package.sh

echo "== windows: the cross-built program, its tests and its installer under Wine"
bash scripts/build-windows.sh
bash scripts/with-x-session.sh bash -c \
  'ctest --test-dir build-windows -L windows --output-on-failure --no-tests=error && bash scripts/test-windows-program.sh'

echo "== unit tests with AddressSanitizer and UndefinedBehaviorSanitizer"
# Only the unit tests are built here, optimised lightly and without debug info to keep the build short.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O1 -DGLAREWELL_SANITIZE=ON
mapfile -t unit_tests < <(find tests/unit -name 'tst_*.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
cmake --build build-asan --parallel "$(nproc)" --target "${unit_tests[@]}"
rm -rf build-asan/test-home
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer-leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-asan -L unit --output-on-failure --no-tests=error -j "$(nproc)"

echo "== fuzzing harnesses: regression pass over the committed corpus and kept crash inputs"
bash scripts/fuzz.sh
