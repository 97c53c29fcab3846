#!/usr/bin/env bash
# Builds Pagelume and runs every test twice: a normal build, then one with
# AddressSanitizer and UndefinedBehaviorSanitizer. Installs what is missing.
# Then builds the libFuzzer targets with clang-14 and runs each for a while
# (PAGELUME_FUZZ_SECONDS, default 20) from its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)

# Ninja for a new build folder (it keeps every core busy across targets); a
# folder made before keeps the generator it was made with.
configure() {
  local dir=$1
  shift
  local generator=()
  if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null; then
    generator=(-G Ninja)
  fi
  cmake -S . -B "$dir" "${generator[@]}" "$@" >/dev/null
}

run_suite() {
  local dir=$1
  shift
  configure "$dir" "$@"
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

# Debug information is most of the compile time of the test programs; line
# tables (-g1) are what a backtrace from a failing test needs. The sanitizer
# build is compiled at -O1, as the sanitizers advise: their reports stay exact
# and it compiles in about two thirds of the time.
echo "== normal build"
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
echo "== sanitizer build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAGELUME_SANITIZE=ON \
  -DPAGELUME_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"

echo "== fuzz targets"
fuzz_seconds=${PAGELUME_FUZZ_SECONDS:-20}
configure build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DPAGELUME_FUZZ=ON -DPAGELUME_BUILD_TESTS=OFF \
  -DPAGELUME_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
cmake --build build-fuzz -j"$jobs" --target pagelume_fuzz
# What a run finds stays in the build folder: new inputs in fuzz/found/NAME
# (read again by the next run), a failing input as fuzz/crash-NAME-*. A
# target's own flags (the longest input, a dictionary) are in
# fuzz/NAME.options, one a line.
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  found=build-fuzz/fuzz/found/$name
  log=build-fuzz/fuzz/$name.log
  options=()
  if [ -f "fuzz/$name.options" ]; then
    mapfile -t options < <(grep -v -e '^#' -e '^[[:space:]]*$' "fuzz/$name.options")
  fi
  mkdir -p "$found"
  echo "-- fuzz_$name (${fuzz_seconds} s) ${options[*]}"
  if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build-fuzz/fuzz/fuzz_$name" "${options[@]}" -max_total_time="$fuzz_seconds" -timeout=10 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/fuzz/crash-$name-" \
    "$found" "$corpus" >"$log" 2>&1; then
    cat "$log"
    echo "fuzz_$name failed; its input is build-fuzz/fuzz/crash-$name-*" >&2
    exit 1
  fi
  grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" "$log" || true
done
