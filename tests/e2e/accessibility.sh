#!/usr/bin/env bash
# Under a window manager, with accessibility switched on as a screen reader switches it on: the tree that
# AT-SPI gives a screen reader names every toolbar button and the toolbar's button for the buttons without
# room, both tab strips with their tabs, the type chooser and its list, the form fields and the remove
# button, with their roles (tests/e2e/atspi.py).
. "$(dirname "$0")/lib.sh"

start_mill_for_reader
screenshot accessibility
atspi check "$app_pid" "$work/muehle.ini" || fail "the accessibility tree is incomplete"
close_main
expect_exit 0
echo "passed"
