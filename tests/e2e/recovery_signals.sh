#!/usr/bin/env bash
# How the program ends decides what is kept: SIGTERM, SIGHUP and SIGINT write the copy at once and end with
# status 0; after SIGKILL and SIGSEGV the copy written once the user paused remains. Each time the next start
# offers the copy. A request to end while a question is open ends the program too.
. "$(dirname "$0")/lib.sh"

start_display

# signal  waits for the copy first  exit status
cases='TERM no 0
HUP no 0
INT no 0
KILL yes 137
SEGV yes 139'

while read -r signal wait_copy status; do
    rm -rf "$RECOVERY"
    cp "$EXAMPLES/muehle.ini" "$work/muehle.ini"
    start_app "$work/muehle.ini"
    type_version "$signal"
    if [ "$wait_copy" = yes ]; then
        wait_for 5 has_recovery_copy || fail "$signal: no recovery copy after the pause"
    else
        has_recovery_copy && fail "$signal: a copy was written before the pause"
    fi
    kill -"$signal" "$app_pid"
    expect_exit "$status"
    has_recovery_copy || fail "$signal: no recovery copy left"
    grep -q "^$signal" "$(recovery_copies)" || fail "$signal: the copy lacks the change"
    cmp "$work/muehle.ini" "$EXAMPLES/muehle.ini" || fail "$signal: the file changed"

    # Offered at the next start; Nein, and Ja to deleting them.
    start_app
    answer_restore n
    answer_restore j
    sync_app
    [ -z "$(recovery_copies)" ] || fail "$signal: the copies were not deleted"
    close_main
    expect_exit 0
    echo "$signal: ok"
done <<<"$cases"

# A request to end while a question waits for its answer ends the program all the same, asking nothing more.
rm -rf "$RECOVERY"
cp "$EXAMPLES/muehle.ini" "$work/muehle.ini"
start_app "$work/muehle.ini"
type_version 2.0
xdotool key ctrl+w
wait_for "$WAIT" has_other_window || fail "closing the edited page asked no question"
kill -TERM "$app_pid"
expect_exit 0
grep -q '^2\.0' "$(recovery_copies)" || fail "TERM during a question: the copy lacks the change"
echo "TERM during a question: ok"
echo "passed"
