#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
    build-essential cmake pkg-config clang clang-format libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev libpng-dev libgif-dev libfreetype-dev fonts-dejavu-core fonts-dejavu-extra
    libsdl2-dev libx11-dev libxext-dev libxfixes-dev libxrandr-dev libxss-dev ffmpeg
    xvfb xdotool imagemagick x11-utils x11-xserver-utils openbox weston xwayland
    sway swayidle libwayland-dev
    xscreensaver xscreensaver-data-extra xautolock xss-lock groff-base
    emscripten chromium
)
# npm installs the browser tests' Playwright, unless a Node.js install brought its own.
command -v npm > /dev/null || packages+=(npm)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
