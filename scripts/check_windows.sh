#!/usr/bin/env bash
# Compiles every production source for Windows with MinGW-w64, syntax only, against the Qt headers of this
# machine, so that a call that only POSIX systems have cannot come back unnoticed: scripts/check_windows.sh
# Exits non-zero when a source does not compile for Windows.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

compiler=x86_64-w64-mingw32-g++-posix
command -v "$compiler" >/dev/null || { echo "$compiler is not installed" >&2; exit 1; }
qt=$(ls -d /usr/include/*/qt6 2>/dev/null | head -n 1)
[ -n "$qt" ] || { echo "the Qt 6 headers are not installed" >&2; exit 1; }

# The picture libraries' headers alone: the rest of /usr/include is this system's C library, not Windows'.
extra=$(mktemp -d)
trap 'rm -rf "$extra"' EXIT
for header in png.h pngconf.h pnglibconf.h zlib.h zconf.h jpeglib.h jmorecfg.h jerror.h; do
    ln -s "/usr/include/$header" "$extra/$header"
done
ln -s "$(ls /usr/include/*/jconfig.h | head -n 1)" "$extra/jconfig.h"
# The window icon's pixels are written by a tool of the build; for the syntax, as many zeros do.
yes '0,' | head -n $((256 * 256)) >"$extra/WindowIconPixels.inc"

flags=(-std=c++20 -fsyntax-only -D_WIN32_WINNT=0x0A00 -DUNICODE
    -D_UNICODE -DQT_CORE_LIB -DQT_GUI_LIB -DQT_WIDGETS_LIB -I. -I"$qt" -I"$qt/QtCore" -I"$qt/QtGui"
    -I"$qt/QtWidgets" -idirafter "$extra")
sources=$(ls gui/*.cpp gui/files/*.cpp gui/files/platform/*.cpp plugin/*.cpp document/*.cpp app/*.cpp editor/*.cpp check/*.cpp)
echo "Compiling $(echo "$sources" | wc -l) sources for Windows (syntax only)"
# Qt's own headers warn about their export attributes on this compiler; the sources' errors are what count.
echo "$sources" | xargs -P 2 -n 1 "$compiler" "${flags[@]}" -w
