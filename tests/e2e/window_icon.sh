#!/usr/bin/env bash
# The window shows the application icon: the desktop finds modbench.png from beside the program in the
# window's _NET_WM_ICON, whatever folder the program was started from.
. "$(dirname "$0")/lib.sh"

start_display
start_window_manager
start_app
xprop -id "$main_window" _NET_WM_ICON >"$work/icon.txt" || fail "xprop could not read the window"
grep -q 'Icon (256 x 256)' "$work/icon.txt" || fail "no 256 x 256 icon on the window: $(head -n 2 "$work/icon.txt")"
screenshot window_icon
close_main
expect_exit 0
echo "passed"
