#!/usr/bin/env bash
# Builds everything and runs every test: clang-tidy's checks over every C++
# file the native build compiles (build-tidy/, configured only), the Release build (build/), the
# program under Wayland compositors, the web page in a browser (build-web/),
# the same tests, the real display's included (the compositors' left out),
# under AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/), and
# short runs of the fuzzers of the settings-file reader, of the saver's input
# and of the decoding of typed text (build-fuzz/).
#
# Every stage runs, whatever the ones before it did; each builds what it needs,
# so a stage that cannot build fails on its own. At the end one line per stage
# (name, passed or failed, seconds); the exit status is 1 if any stage failed.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/stages.sh
jobs=$(nproc 2>/dev/null || echo 2)
fuzz_seconds=${ORVANE_FUZZ_SECONDS:-30}

# .clang-tidy's checks, a warning failing the stage. Only the compile commands
# are needed: no source the checks read is generated.
tidy_check() {
    CC=clang CXX=clang++ cmake -S . -B build-tidy -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_EXPORT_COMPILE_COMMANDS=ON > /dev/null
    local log status=0
    log=$(mktemp)
    run-clang-tidy -p build-tidy -quiet -j "$jobs" \
        "^$PWD/(bench|engine|entry|hack|password|platform|resources|saver|setup|tests|tools)/" \
        > "$log" 2>&1 || status=$?
    # The warnings, without the lines of the files that have none.
    grep -v -e '^clang-tidy' -e 'warnings generated' "$log" || true
    rm -f "$log"
    return "$status"
}

release_tests() {
    scripts/build.sh
    ctest --test-dir build --output-on-failure -j "$jobs" -LE xvfb
}

# The real display's tests time input and frames: one at a time, on a quiet machine.
display_tests() {
    scripts/build.sh
    ctest --test-dir build --output-on-failure -L xvfb -LE wayland
}

compositor_tests() {
    scripts/build.sh
    ctest --test-dir build --output-on-failure -L wayland
}

sanitizer_build() {
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_SANITIZE=ON \
        -DORVANE_BENCH=OFF > /dev/null
    cmake --build build-sanitize -j "$jobs"
}

sanitizer_tests() {
    sanitizer_build
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -LE xvfb
}

sanitizer_display_tests() {
    sanitizer_build
    # The figures are not what this run is for: a short CPU measurement.
    CPU_SECS=2 ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        LSAN_OPTIONS=suppressions=$PWD/tests/xvfb/lsan.supp:print_suppressions=0 \
        ctest --test-dir build-sanitize --output-on-failure -L xvfb -LE wayland
}

# fuzz TARGET CORPUS MAX_LEN SUMMARY_LINES: a run of fuzz_seconds from the
# corpus (copied, so that what the run adds stays out of the checkout).
fuzz() {
    local target=$1 corpus=$2 max_len=$3 lines=$4
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_FUZZ=ON \
        -DORVANE_TESTS=OFF -DORVANE_BENCH=OFF > /dev/null
    cmake --build build-fuzz -j "$jobs" --target "$target"
    # Not local: the stage's subshell removes it as it exits, after the function has returned.
    fuzz_work=$(mktemp -d)
    trap 'rm -rf "$fuzz_work"' EXIT
    cp "fuzz/corpus/$corpus"/* "$fuzz_work"/ 2>/dev/null || true
    "build-fuzz/$target" -max_total_time="$fuzz_seconds" -max_len="$max_len" -print_final_stats=1 \
        "$fuzz_work" 2>&1 | tail -n "$lines"
}

stage "packages (scripts/install-deps.sh test)" scripts/install-deps.sh test
stage "clang-tidy's checks" tidy_check
stage "tests (Release)" release_tests
stage "tests on a real display (Xvfb)" display_tests
stage "tests under Wayland compositors (weston, sway on Xvfb)" compositor_tests
stage "the web page in a browser (Emscripten, Chromium)" scripts/test-web.sh
stage "tests (AddressSanitizer, UndefinedBehaviorSanitizer)" sanitizer_tests
stage "tests on a real display (Xvfb; ASan, UBSan)" sanitizer_display_tests
stage "fuzzing the settings-file reader for ${fuzz_seconds} s" fuzz ini_reader_fuzzer ini 65536 12
stage "fuzzing the saver's input for ${fuzz_seconds} s" fuzz saver_input_fuzzer saver_input 256 8
stage "fuzzing the decoding of typed text for ${fuzz_seconds} s" fuzz typed_text_fuzzer typed_text 256 6
stages_summary
