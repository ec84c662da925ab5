#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing modBench need, but only those that are
# missing, so a machine that has them all is left untouched and no network is needed.
set -euo pipefail

packages=(
    cmake g++                       # build
    ccache                          # a rebuild of unchanged sources takes them from the cache
    qt6-base-dev                    # Qt 6 Widgets: the GUI toolkit
    qt6-translations-l10n           # German texts of Qt's own dialog buttons
    libpng-dev libjpeg-dev          # the picture loaders for icons.png (zlib comes with libpng)
    libgtest-dev libbenchmark-dev   # unit tests and benchmarks
    xvfb xdotool openbox libx11-dev # the end-to-end tests on a virtual display
    x11-utils                       # xprop: the window's icon as the desktop sees it
    imagemagick                     # screenshots of the end-to-end tests
    desktop-file-utils appstream    # checks of the desktop entry and the AppStream metadata
    at-spi2-core python3-pyatspi dbus # the accessibility tree as a screen reader reads it (AT-SPI)
    dpkg-dev file lintian man-db    # the Debian package: its library dependencies, checking it, its manual pages
    clang libclang-rt-14-dev        # the fuzz targets: clang with libFuzzer and the sanitizer runtimes
    g++-mingw-w64-x86-64-posix      # compiling every source for Windows, syntax only
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
