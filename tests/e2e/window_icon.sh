#!/usr/bin/env bash
# The window shows the application icon: the desktop finds modbench.png from beside the program in the
# window's _NET_WM_ICON, whatever folder the program was started from.
. "$(dirname "$0")/lib.sh"

start_display
start_window_manager
start_app
# The property starts with the first icon's width and height.
size=$(xprop -id "$main_window" -len 16 -notype -f _NET_WM_ICON 32c '=$0x$1\n' _NET_WM_ICON) \
    || fail "xprop could not read the window"
[ "$size" = "_NET_WM_ICON=256x256" ] || fail "no 256 x 256 icon on the window: $size"
screenshot window_icon
close_main
expect_exit 0
echo "passed"
