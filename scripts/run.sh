#!/usr/bin/env bash
# Installs what building and running need, builds the programs (not the tests
# or the benchmarks) and runs Orvane: the saver (or, with arguments, their run
# mode) on the display; without a display, renders a few moments of the saver
# into pictures/ instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
scripts/build.sh --programs
if [ -n "${DISPLAY:-}" ] && [ -x build/orvane ]; then
    [ $# -eq 0 ] && set -- /s
    exec build/orvane "$@"
fi
echo "No display: rendering pictures of the saver instead."
mkdir -p pictures
build/orvane-render --size 1280x720 --at 500,2000,5000,10000 --out pictures
echo "Pictures written to $(pwd)/pictures"
