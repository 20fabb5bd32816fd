#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang (GLAREWELL_FUZZ, in build-fuzz) when needed and runs each one.
#   bash scripts/fuzz.sh            regression pass: every harness runs once over its committed corpus
#                                   (fuzz/corpus/<harness>/) and every kept crash input (fuzz/crashes/<harness>/)
#   bash scripts/fuzz.sh SECONDS [HARNESS...]
#                                   fuzzes each harness (or the ones named) for SECONDS over its corpus and the sample files beside the
#                                   project; new inputs go to build-fuzz/corpus/<harness>/, crashes to
#                                   build-fuzz/crashes/<harness>/
# One harness runs at a time. Prints per harness the executions, the coverage (libFuzzer's cov: and ft:) and the
# crashes; fails when any harness crashed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-}"
shift || true
if [ -n "$seconds" ] && ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
  echo "usage: bash scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi

export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
mapfile -t harnesses < <(find fuzz -maxdepth 1 -name 'fuzz_*.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
selected=("$@")
[ "${#selected[@]}" -gt 0 ] || selected=("${harnesses[@]}")
if [ ! -f build-fuzz/build.ninja ]; then
  # Only the core libraries and the harnesses are built; -O1 keeps the instrumented build short.
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DGLAREWELL_FUZZ=ON -DGLAREWELL_BUILD_TESTS=OFF >/dev/null
fi
cmake --build build-fuzz --parallel "$(nproc)" --target "${harnesses[@]}"

# ASan's default quarantine alone would take the process past the memory limit; it is kept small instead.
# Allocation stacks are kept two frames deep (the allocation and its caller): a third frame is read through the
# caller's frame pointer, which Qt (built without them) leaves holding anything, so every such stack is new and the
# sanitizer's store of them grows until the memory limit ends the run (the settings file harness: from 120 to 256 MB
# in 1.6 million runs with three frames; about 120 MB after 370,000 with two).
export ASAN_OPTIONS="quarantine_size_mb=16:malloc_context_size=2:detect_leaks=1"
# Leaks inside third-party libraries are listed (and explained) in the sanitizer run's suppressions.
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer-leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
limits=(-timeout=1 -rss_limit_mb=256 -malloc_limit_mb=256)
# The harnesses write inputs to scratch files (the readers take paths); in memory a run takes a quarter to a half of
# its time with files on disk, where flushing and renaming dominate. Only where the memory file system has room
# (containers often give it 64 MiB): a failed write would end a run without reading anything.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] &&
  [ "$(df --output=avail -k /dev/shm | tail -1)" -ge $((1024 * 1024)) ]; then
  export TMPDIR=/dev/shm
fi
samples=../shared/testdata

# The sample files a harness starts from when they are present (read where they are, never copied in).
sample_for() {
  case "$1" in
    fuzz_esefilecheck | fuzz_srumdatabase) echo "$samples/srum-win10-aptsimulator-SRUDB.dat" ;;
    fuzz_evtxfilelog) echo "$samples/evtx-system-sample.evtx" ;;
  esac
}

dictionary_for() {
  case "$1" in
    fuzz_usagehistory) echo fuzz/dict/usagehistory.dict ;;
    fuzz_settingsfile) echo fuzz/dict/settings.dict ;;
    fuzz_evtxfilelog | fuzz_eventlogxml) echo fuzz/dict/eventxml.dict ;;
    fuzz_cloudreply) echo fuzz/dict/cloud.dict ;;
    fuzz_updatemanifest) echo fuzz/dict/manifest.dict ;;
    fuzz_keysequencetext) echo fuzz/dict/shortcut.dict ;;
  esac
}

mkdir -p build-fuzz/logs
failed=()
printf '%-22s %12s %8s %8s %8s %8s\n' harness executions exec/s cov ft crashes
for harness in "${selected[@]}"; do
  binary=build-fuzz/fuzz/$harness
  corpus=fuzz/corpus/$harness
  crashes=fuzz/crashes/$harness
  log=build-fuzz/logs/$harness.log
  mkdir -p "$corpus"
  args=("${limits[@]}")
  dictionary=$(dictionary_for "$harness")
  [ -n "$dictionary" ] && args+=("-dict=$dictionary")
  # The event log reader's child meets its memory cap as a failed allocation, which libevtx handles, rather than as
  # the sanitizer's report.
  harness_asan=$ASAN_OPTIONS
  [ "$harness" = fuzz_evtxfilelog ] && harness_asan+=":allocator_may_return_null=1"
  status=0
  if [ -z "$seconds" ]; then
    # Each committed input and each kept crash input once.
    inputs=("$corpus")
    [ -d "$crashes" ] && inputs+=("$crashes")
    mkdir -p build-fuzz/regression-crashes
    ASAN_OPTIONS=$harness_asan "$binary" "${args[@]}" -runs=0 -artifact_prefix="build-fuzz/regression-crashes/$harness-" "${inputs[@]}" \
      >"$log" 2>&1 || status=$?
    found=$((status != 0 ? 1 : 0))
  else
    scratch=build-fuzz/corpus/$harness
    artifacts=build-fuzz/crashes/$harness
    mkdir -p "$scratch" "$artifacts"
    inputs=("$scratch" "$corpus")
    # A whole-size event log takes about a second per run under the sanitizers: inputs stay at the seeds' size.
    [ "$harness" = fuzz_evtxfilelog ] && args+=(-max_len=$((4096 + 4 * 65536)))
    sample=$(sample_for "$harness")
    if [ -n "$sample" ] && [ -f "$sample" ]; then
      mkdir -p "build-fuzz/samples/$harness"
      if [ "$harness" = fuzz_evtxfilelog ]; then
        # The whole log takes over two seconds per run under the sanitizers: its header and first four chunks instead.
        head -c $((4096 + 4 * 65536)) "$sample" >"build-fuzz/samples/$harness/$(basename "$sample").head"
      else
        ln -sf "$(realpath "$sample")" "build-fuzz/samples/$harness/"
      fi
      inputs+=("build-fuzz/samples/$harness")
    fi
    before=$(find "$artifacts" -type f | wc -l)
    ASAN_OPTIONS=$harness_asan "$binary" "${args[@]}" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artifacts/" \
      "${inputs[@]}" >"$log" 2>&1 || status=$?
    found=$(($(find "$artifacts" -type f | wc -l) - before))
    [ "$status" -ne 0 ] && [ "$found" -eq 0 ] && found=1
  fi
  # libFuzzer's last status line holds the count of executions and the coverage.
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  executions=$(sed -E 's/^#([0-9]+).*/\1/' <<<"$last")
  coverage=$(grep -oE 'cov: [0-9]+' <<<"$last" | grep -oE '[0-9]+' || echo -)
  features=$(grep -oE 'ft: [0-9]+' <<<"$last" | grep -oE '[0-9]+' || echo -)
  rate=$(grep -oE 'exec/s: [0-9]+' <<<"$last" | grep -oE '[0-9]+' || echo -)
  if [ -n "$seconds" ]; then
    executions=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log" | grep -oE '[0-9]+$' || echo "$executions")
    rate=$(grep -oE 'stat::average_exec_per_sec: [0-9]+' "$log" | grep -oE '[0-9]+$' || echo "$rate")
  fi
  printf '%-22s %12s %8s %8s %8s %8s\n' "$harness" "${executions:--}" "${rate:--}" "${coverage:--}" \
    "${features:--}" "$found"
  if [ "$status" -ne 0 ]; then
    failed+=("$harness")
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -5 | sed 's/^/    /' || true
  fi
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "crashed: ${failed[*]} (logs in build-fuzz/logs/)" >&2
  exit 1
fi
