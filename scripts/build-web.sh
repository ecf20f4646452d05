#!/usr/bin/env bash
# Builds the web page into build-web/site/ (index.html, orvane.js, orvane.wasm),
# a static folder any web server can serve:
#   python3 -m http.server -d build-web/site
# Needs Debian's emscripten, and the native build's orvane-glyphs (built here).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
if ! command -v emcmake > /dev/null; then
    echo "build-web.sh: emcmake not found (apt-get install emscripten)" >&2
    exit 2
fi
# Debian's emscripten finds its JavaScript helpers among Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j "$jobs" --target orvane-glyphs
emcmake cmake -S web -B build-web/program -DCMAKE_BUILD_TYPE=Release \
    -DORVANE_GLYPHS="$PWD/build/orvane-glyphs" > /dev/null
cmake --build build-web/program -j "$jobs"

site=build-web/site
rm -rf "$site.part"
mkdir -p "$site.part"
cp web/index.html build-web/program/orvane.js build-web/program/orvane.wasm "$site.part"/
rm -rf "$site"
mv "$site.part" "$site"
echo "build-web.sh: the page is in $site"
