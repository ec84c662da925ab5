#!/usr/bin/env bash
# Under a window manager, Ctrl+Shift+S opens the save requester, and Ctrl+S does on a page without a file.
. "$(dirname "$0")/lib.sh"

start_display
start_window_manager
cp "$EXAMPLES/stadtwache.ini" "$work/stadtwache.ini"
start_app "$work/stadtwache.ini"
focus "$main_window"

# expect_requester KEY NAME: KEY opens a requester, which Escape closes again.
expect_requester() {
    xdotool key "$1"
    wait_for "$WAIT" has_other_window || fail "$1 opened no requester"
    local requester
    requester=$(other_window)
    screenshot "$2" "$requester"
    focus "$requester"
    xdotool key Escape
    wait_for "$WAIT" no_other_window || fail "Escape did not close the requester of $1"
    focus "$main_window"
}

expect_requester ctrl+shift+s keys_save_as
xdotool key ctrl+n
sync_app
expect_requester ctrl+s keys_save_unnamed
screenshot keys_window_manager

# The unnamed page is asked about; "Nein" closes it, and the program ends.
close_main
wait_for "$WAIT" has_other_window || fail "closing asked nothing about the unnamed page"
question=$(other_window)
focus "$question"
xdotool key n
expect_exit 0
echo "passed"
