#!/usr/bin/env bash
# Starting the program shows its window; asking the window to close ends the program with status 0.
# Starting reads no picture through Qt's image-format plugins: loading them all cost a few milliseconds of
# every start, for the toolbar's more button that a window of normal width never shows.
. "$(dirname "$0")/lib.sh"

start_display
start_app
screenshot start_close
sync_app
if grep -q '/imageformats/' "/proc/$app_pid/maps"; then
    fail "the start loaded image-format plugins: $(grep -o '[^/]*/imageformats/[^ ]*' "/proc/$app_pid/maps" | sort -u)"
fi
close_main
expect_exit 0
echo "passed"
