#!/usr/bin/env bash
# Under a window manager: Ctrl+F finds a text in a block never shown, Enter shows it with the text found
# selected and the keyboard in its field, so typing replaces just that text; Ctrl+S saves the change.
. "$(dirname "$0")/lib.sh"

start_display
start_window_manager
cp "$EXAMPLES/muehle.ini" "$work/muehle.ini"
start_app "$work/muehle.ini"
focus "$main_window"

xdotool key ctrl+f
wait_for "$WAIT" has_other_window || fail "no find field"
xdotool type "feines mehl"
sync_app
screenshot find_listed "$(other_window)"
xdotool key Return
wait_for "$WAIT" no_other_window || fail "the find field stays open"
xdotool type "Grobes Mehl"
xdotool key ctrl+s
sync_app
screenshot find_replaced
grep -a -q $'^Grobes Mehl f\xfcr B\xe4cker und Brauer.\r$' "$work/muehle.ini" || fail "the text found was not replaced"
cmp <(grep -a -v $'^Grobes Mehl' "$work/muehle.ini") <(grep -a -v $'^Feines Mehl' "$EXAMPLES/muehle.ini") \
    || fail "more than the value found changed"
close_main
expect_exit 0
echo "passed"
