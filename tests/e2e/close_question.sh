#!/usr/bin/env bash
# A new, never saved page makes closing the window ask first: cancelling keeps the window, "no" ends the
# program with status 0.
. "$(dirname "$0")/lib.sh"

start_display
start_app
focus "$main_window"
xdotool key ctrl+n
sync_app

close_main
wait_for "$WAIT" has_other_window || fail "closing with an unsaved page asked no question"
question=$(other_window)
echo "question window: $question \"$(xdotool getwindowname "$question")\""
screenshot close_question "$question"
focus "$question"
xdotool key Escape
wait_for "$WAIT" no_other_window || fail "Escape did not close the question"
sync_app
app_ended && fail "cancelling the question ended the program"
app_windows | grep -q -x "$main_window" || fail "cancelling the question closed the main window"

close_main
wait_for "$WAIT" has_other_window || fail "closing again asked no question"
question=$(other_window)
focus "$question"
xdotool key n
expect_exit 0
echo "passed"
