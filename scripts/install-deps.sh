#!/usr/bin/env bash
# Installs the Debian packages Orvane needs, with apt-get (through sudo when
# not root). Safe to run again: it installs only what is missing.
#
#   scripts/install-deps.sh run    what building, packaging and running the programs need
#   scripts/install-deps.sh test   that, and what the tests, the benchmarks and the web
#                                  page need (the default)
set -euo pipefail

# Compilers and CMake, the libraries the programs link, the dialogs' fonts, and
# `file`, which cpack -G DEB reads the programs with.
run_packages=(
    build-essential cmake pkg-config file
    libsdl2-dev libx11-dev libxext-dev libxrandr-dev libwayland-dev
    libfreetype-dev libpng-dev fonts-dejavu-core fonts-dejavu-extra
)
# The test and benchmark libraries (giflib reads the recordings back), clang for
# the fuzzers, the format check and clang-tidy's, the real-display tools, an X server whose
# screen follows its outputs (Xorg's dummy driver), the window managers,
# compositors and idle launchers the tests run, groff for the manual pages, the
# package checkers, Emscripten and Chromium for the web page.
test_packages=(
    clang clang-format clang-tidy libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev libgif-dev
    libxfixes-dev libxss-dev ffmpeg
    xvfb xdotool imagemagick x11-utils x11-xserver-utils xserver-xorg-core
    xserver-xorg-video-dummy openbox weston xwayland
    sway swayidle
    xscreensaver xscreensaver-data-extra xautolock xss-lock groff-base
    lintian appstream
    emscripten chromium
)

case ${1:-test} in
    run) packages=("${run_packages[@]}") ;;
    test)
        packages=("${run_packages[@]}" "${test_packages[@]}")
        # npm installs the browser tests' Playwright, unless a Node.js install brought its own.
        command -v npm > /dev/null || packages+=(npm)
        ;;
    *)
        echo "install-deps.sh: unknown set '$1' (run or test)" >&2
        exit 2
        ;;
esac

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
