#!/usr/bin/env bash
# Makes the pictures of docs/ with the project's own tools: the saver with
# orvane-render, the setup dialog as a screenshot of orvane under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh > /dev/null

settings=$(mktemp)
trap 'rm -f "$settings"' EXIT
printf '[Screen Saver.Orvane]\nType=13\nWaves=6\n' > "$settings"
build/orvane-render --size 640x400 --start 77 --ini "$settings" --at 1500 --out docs
mv docs/frame-1500.png docs/saver.png

. tests/xvfb/xh.sh
trap 'xh_cleanup; rm -f "$settings"' EXIT
xh_start_x 640 400 || exit 1
config=$(mktemp -d)
xh_run setup env ORVANE_CONFIG_DIR="$config" build/orvane
sleep 1.5
xh_window setup 5 && xh_screenshot docs/setup-dialog.png "$XH_WID"
xh_stop setup
rm -rf "$config"
echo "docs/saver.png and docs/setup-dialog.png written"
