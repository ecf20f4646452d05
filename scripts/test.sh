#!/usr/bin/env bash
# Builds everything and runs every test: the Release build (build/), the same
# tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/),
# and short runs of the fuzzers of the settings-file reader and of the decoding
# of typed text (build-fuzz/).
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
ctest --test-dir build --output-on-failure -L xvfb

echo "== tests (AddressSanitizer, UndefinedBehaviorSanitizer)"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_SANITIZE=ON -DORVANE_BENCH=OFF > /dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -LE xvfb

echo "== fuzzing the settings-file reader for ${fuzz_seconds} s"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_FUZZ=ON \
    -DORVANE_TESTS=OFF -DORVANE_BENCH=OFF > /dev/null
cmake --build build-fuzz -j "$jobs" --target ini_reader_fuzzer
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp fuzz/corpus/ini/* "$corpus"/ 2>/dev/null || true
build-fuzz/ini_reader_fuzzer -max_total_time="$fuzz_seconds" -max_len=65536 -print_final_stats=1 \
    "$corpus" 2>&1 | tail -n 12

echo "== fuzzing the decoding of typed text for ${fuzz_seconds} s"
cmake --build build-fuzz -j "$jobs" --target typed_text_fuzzer
typed_corpus=$(mktemp -d)
trap 'rm -rf "$corpus" "$typed_corpus"' EXIT
cp fuzz/corpus/typed_text/* "$typed_corpus"/
build-fuzz/typed_text_fuzzer -max_total_time="$fuzz_seconds" -max_len=256 -print_final_stats=1 \
    "$typed_corpus" 2>&1 | tail -n 6
echo "All tests passed."
