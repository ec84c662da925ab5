#!/usr/bin/env bash
# Typing into a loaded plugin makes closing its page ask first: Escape keeps the page, "Nein" closes it and
# leaves the file as it was.
. "$(dirname "$0")/lib.sh"

start_display
cp "$EXAMPLES/stadtwache.ini" "$work/stadtwache.ini"
start_app "$work/stadtwache.ini"
focus "$main_window"

# The header rows are Name, Autor, Version, ...: type into the version.
y=$(row_y 3)
[ -n "$y" ] || fail "no header rows found"
xdotool mousemove --window "$main_window" "$ROW_X" "$y" click 1
xdotool type 9
sync_app

xdotool key ctrl+w
wait_for "$WAIT" has_other_window || fail "closing the edited page asked no question"
question=$(other_window)
screenshot close_modified_question "$question"
focus "$question"
xdotool key Escape
wait_for "$WAIT" no_other_window || fail "Escape did not close the question"
sync_app
[ -n "$(row_y 1)" ] || fail "the page is gone after Escape"
screenshot close_modified_kept

focus "$main_window"
xdotool key ctrl+w
wait_for "$WAIT" has_other_window || fail "closing again asked no question"
question=$(other_window)
focus "$question"
xdotool key n
wait_for "$WAIT" no_other_window || fail "Nein did not close the question"
sync_app
cmp "$work/stadtwache.ini" "$EXAMPLES/stadtwache.ini" || fail "the file changed although the edit was not saved"
screenshot close_modified_closed

# With the page gone, closing the window asks nothing and ends the program.
close_main
expect_exit 0
echo "passed"
