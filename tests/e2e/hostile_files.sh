#!/usr/bin/env bash
# A FIFO and /dev/zero named on the command line give one load error each, at once, and the window keeps
# answering: nothing waits for a writer or reads without end.
. "$(dirname "$0")/lib.sh"

start_display
mkfifo "$work/pipe.ini"
start_app "$work/pipe.ini" /dev/zero

# The second message may replace the first one at once: each is told apart by its window.
error=
not_the_last_error() { [ "$(other_window)" != "$error" ]; }
for n in 1 2; do
    wait_for "$WAIT" not_the_last_error || fail "load error $n did not close"
    wait_for "$WAIT" has_other_window || fail "load error $n did not appear"
    error=$(other_window)
    screenshot "hostile_files_error_$n" "$error"
    focus "$error"
    xdotool key Return
done
wait_for "$WAIT" no_other_window || fail "the second load error did not close, or a third message appeared"
sync_app
screenshot hostile_files
close_main
expect_exit 0
echo "passed"
