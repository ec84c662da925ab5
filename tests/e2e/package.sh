#!/usr/bin/env bash
# The Debian package, as a user installs it: cpack -G DEB makes modbench_<version>_<arch>.deb from the build
# tree, lintian finds no error in it, it holds the programs, the data files, the desktop entry, the metadata,
# the icons and the manual pages under /usr with the dependencies that dpkg-shlibdeps found, and the programs
# run from a copy unpacked with dpkg-deb -x: modbench-check --help and on the examples, the window on Xvfb.
# Called with the build tree's CPackConfig.cmake after the usual arguments.
. "$(dirname "$0")/lib.sh"
readonly CPACK_CONFIG=$6

cpack --config "$CPACK_CONFIG" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
debs=("$work"/package/modbench_*_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no modbench_<version>_<arch>.deb: $(ls "$work/package")"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
[ "$(basename "$deb")" = "modbench_${version}_${arch}.deb" ] || fail "the package is named $(basename "$deb")"
[ "$arch" = "$(dpkg --print-architecture)" ] || fail "the package is for $arch"
echo "package: $(basename "$deb")"

# No error from lintian; its warnings and notes are shown.
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6widgets6 libqt6gui6 libqt6core6 libpng16-16 qt6-qpa-plugins; do
    grep -q "\\b$library\\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done

# The files, all under /usr.
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' | sort >"$work/files"
grep -v -x -e '/' -e '/usr' -e '/usr/.*' "$work/files" && fail "files outside /usr"
expected=(
    /usr/bin/modbench /usr/bin/modbench-check
    /usr/lib/modbench/modbench /usr/lib/modbench/modbench-check /usr/lib/modbench/plugin_parameter.def
    /usr/lib/modbench/icons.png /usr/lib/modbench/icons@2x.png
    /usr/lib/modbench/help/index.htm /usr/lib/modbench/help/bedienung.htm
    /usr/lib/modbench/help/dateiformat.htm /usr/lib/modbench/help/definitionen.htm
    /usr/share/applications/io.github.modbench.ModBench.desktop
    /usr/share/metainfo/io.github.modbench.ModBench.metainfo.xml
    /usr/share/icons/hicolor/scalable/apps/io.github.modbench.ModBench.svg
    /usr/share/doc/modbench/copyright /usr/share/doc/modbench/changelog.gz
    /usr/share/man/man1/modbench.1.gz /usr/share/man/man1/modbench-check.1.gz
    /usr/share/lintian/overrides/modbench
)
for size in 16 24 32 48 64 128 256 512; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/io.github.modbench.ModBench.png")
done
for file in "${expected[@]}"; do
    grep -q -x -F "$file" "$work/files" || fail "the package lacks $file"
done
# Nothing of the tests or the build.
grep -E 'wmtool|_tests|\.a$|CMake' "$work/files" && fail "the package holds files of the build"

# Unpacked as dpkg would install it, but into a folder of the test's own.
root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
[ "$(readlink "$root/usr/bin/modbench")" = ../lib/modbench/modbench ] || fail "/usr/bin/modbench is no relative link"
# The manual pages, compressed, each a page of its program that man can show.
for page in modbench modbench-check; do
    man -l "$root/usr/share/man/man1/$page.1.gz" >"$work/$page.man" 2>&1 || fail "man cannot show the page of $page"
    grep -q "^ *$page - " "$work/$page.man" || fail "the manual page of $page does not name it: $(head -5 "$work/$page.man")"
done
"$root/usr/bin/modbench-check" --help >"$work/help.txt" || fail "modbench-check --help failed"
grep -q '^Aufruf: modbench-check' "$work/help.txt" || fail "modbench-check --help says: $(cat "$work/help.txt")"
"$root/usr/bin/modbench-check" "$EXAMPLES"/*.ini || fail "modbench-check from the package finds fault with the examples"

start_display
start_window_manager
cp "$EXAMPLES/muehle.ini" "$work/muehle.ini"
program="$root/usr/bin/modbench" start_app "$work/muehle.ini"
[ "$(readlink -f "/proc/$app_pid/exe")" = "$root/usr/lib/modbench/modbench" ] || fail "not the program of the package runs"
screenshot package_window
close_main
expect_exit 0
echo "passed"
