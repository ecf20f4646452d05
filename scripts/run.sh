#!/usr/bin/env bash
# Builds Orvane and renders a few moments of the saver into pictures/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
mkdir -p pictures
build/orvane-render --size 1280x720 --at 500,2000,5000,10000 --out pictures "$@"
echo "Pictures written to $(pwd)/pictures"
