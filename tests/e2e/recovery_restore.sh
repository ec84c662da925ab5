#!/usr/bin/env bash
# Unsaved work outlives the program: typed into a copy of muehle.ini, it is back after a kill -9 (once the
# copy was written, 3 s after typing) and after SIGTERM sent right after typing; Ja restores it, Ctrl+S
# saves it into the file.
. "$(dirname "$0")/lib.sh"

start_display
start_window_manager

# restore_and_save NAME: starts the program again, answers Ja, saves, and checks the file and the copies.
restore_and_save() {
    start_app
    wait_for "$WAIT" has_other_window || fail "$1: the program did not offer the recovery copy"
    screenshot "recovery_question_$1" "$(other_window)"
    answer_restore j
    sync_app
    screenshot "recovery_restored_$1"
    # Into the restored page, as the user would before saving.
    focus "$main_window"
    xdotool mousemove --window "$main_window" "$ROW_X" "$(row_y 3)" click 1
    xdotool key ctrl+s
    sync_app
    screenshot "recovery_saved_$1"
    cmp "$work/muehle.ini" "$DATA/e2e/muehle_version_1.3.ini" || fail "$1: the saved file lacks the change"
    close_main
    expect_exit 0
    [ -z "$(recovery_copies)" ] || fail "$1: copies left after saving and a normal end: $(recovery_copies)"
}

cp "$EXAMPLES/muehle.ini" "$work/muehle.ini"
start_app "$work/muehle.ini"
type_version 1.3
sleep 3
has_recovery_copy || fail "no recovery copy 3 s after typing"
grep -q '^1\.3' "$(recovery_copies)" || fail "the recovery copy lacks the change"
kill -KILL "$app_pid"
wait "$app_pid" || true
app_pid=
cmp "$work/muehle.ini" "$EXAMPLES/muehle.ini" || fail "the killed program changed the file"
restore_and_save kill

cp "$EXAMPLES/muehle.ini" "$work/muehle.ini"
start_app "$work/muehle.ini"
type_version 1.3
kill -TERM "$app_pid"
expect_exit 0
restore_and_save term
echo "passed"
