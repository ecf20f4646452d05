#!/usr/bin/env bash
# Builds the web page (scripts/build-web.sh) and runs its tests in Chromium
# through Playwright (tests/web/), then prints the page's figures as FIGURE
# lines; the still pictures are compared with the Release build's
# orvane-render (build/). Skipped, with a message, only when Emscripten,
# Chromium or npm is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in emcmake chromium npm node; do
    if ! command -v "$tool" > /dev/null; then
        echo "test-web.sh: skipped: $tool is not installed (scripts/install-deps.sh test installs it)"
        exit 0
    fi
done

scripts/build-web.sh
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target orvane-render > /dev/null
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
ORVANE_RENDER=$PWD/build/orvane-render node --test tests/web/
node tests/web/figures.mjs
