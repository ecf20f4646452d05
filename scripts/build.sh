#!/usr/bin/env bash
# Builds into build/ (Release): the programs and their tools, and unless
# --programs is given the tests and the benchmarks too.
set -euo pipefail
cd "$(dirname "$0")/.."
extras=ON
case ${1:-} in
    '') ;;
    --programs) extras=OFF ;;
    *)
        echo "build.sh: unknown option '$1' (--programs, or nothing)" >&2
        exit 2
        ;;
esac
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DORVANE_TESTS=$extras -DORVANE_BENCH=$extras > /dev/null
cmake --build build -j "$jobs"
