#!/usr/bin/env bash
# Builds everything and runs every test: the Release build (build/), the
# program under Wayland compositors, the web page in a browser (build-web/),
# the same tests, the real display's included (the compositors' left out),
# under AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/), and
# short runs of the fuzzers of the settings-file reader, of the saver's input
# and of the decoding of typed text (build-fuzz/).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
fuzz_seconds=${ORVANE_FUZZ_SECONDS:-30}

scripts/install-deps.sh
scripts/build.sh

echo "== tests (Release)"
ctest --test-dir build --output-on-failure -j "$jobs" -LE xvfb
# The real display's tests time input and frames: one at a time, on a quiet machine.
echo "== tests on a real display (Xvfb)"
ctest --test-dir build --output-on-failure -L xvfb -LE wayland
echo "== tests under Wayland compositors (weston, sway on Xvfb)"
ctest --test-dir build --output-on-failure -L wayland

echo "== the web page in a browser (Emscripten, Chromium)"
scripts/test-web.sh

echo "== tests (AddressSanitizer, UndefinedBehaviorSanitizer)"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_SANITIZE=ON -DORVANE_BENCH=OFF > /dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -LE xvfb
echo "== tests on a real display (Xvfb; AddressSanitizer, UndefinedBehaviorSanitizer)"
# The figures are not what this run is for: a short CPU measurement.
CPU_SECS=2 ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS=suppressions=$PWD/tests/xvfb/lsan.supp:print_suppressions=0 \
    ctest --test-dir build-sanitize --output-on-failure -L xvfb -LE wayland

echo "== fuzzing the settings-file reader for ${fuzz_seconds} s"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_FUZZ=ON \
    -DORVANE_TESTS=OFF -DORVANE_BENCH=OFF > /dev/null
cmake --build build-fuzz -j "$jobs" --target ini_reader_fuzzer
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp fuzz/corpus/ini/* "$corpus"/ 2>/dev/null || true
build-fuzz/ini_reader_fuzzer -max_total_time="$fuzz_seconds" -max_len=65536 -print_final_stats=1 \
    "$corpus" 2>&1 | tail -n 12

echo "== fuzzing the saver's input for ${fuzz_seconds} s"
cmake --build build-fuzz -j "$jobs" --target saver_input_fuzzer
rm -rf "${corpus:?}"/*
cp fuzz/corpus/saver_input/* "$corpus"/
build-fuzz/saver_input_fuzzer -max_total_time="$fuzz_seconds" -max_len=256 -print_final_stats=1 \
    "$corpus" 2>&1 | tail -n 8

echo "== fuzzing the decoding of typed text for ${fuzz_seconds} s"
cmake --build build-fuzz -j "$jobs" --target typed_text_fuzzer
typed_corpus=$(mktemp -d)
trap 'rm -rf "$corpus" "$typed_corpus"' EXIT
cp fuzz/corpus/typed_text/* "$typed_corpus"/
build-fuzz/typed_text_fuzzer -max_total_time="$fuzz_seconds" -max_len=256 -print_final_stats=1 \
    "$typed_corpus" 2>&1 | tail -n 6
echo "All tests passed."
