#!/usr/bin/env bash
# A page's file state outlives a crash and is noticed with one page open: a page whose file was deleted gets
# a recovery copy and comes back after kill -9; a page whose markers were out of order still refuses to save
# into its file after a crash and "Wiederherstellen"; with one plugin page only, a change by another
# program is told when the page comes back into view.
. "$(dirname "$0")/lib.sh"

start_display
start_window_manager

# kill_app: the program dies without a word.
kill_app() {
    kill -KILL "$app_pid"
    wait "$app_pid" || true
    app_pid=
}

# press_in_dialog NAME KEYS...: waits for a dialog, shoots it, answers it with KEYS.
press_in_dialog() {
    local name=$1
    shift
    wait_for "$WAIT" has_other_window || fail "$name: no dialog appeared"
    local dialog
    dialog=$(other_window)
    screenshot "$name" "$dialog"
    focus "$dialog"
    xdotool key "$@"
    wait_for "$WAIT" window_gone "$dialog" || fail "$name: the dialog did not close"
}

# Deleted while open, the page is the only copy of the content: it has a recovery copy before any kill.
cp "$EXAMPLES/muehle.ini" "$work/muehle.ini"
start_app "$work/muehle.ini"
rm "$work/muehle.ini"
wait_for 10 has_recovery_copy || fail "no recovery copy of a page whose file is gone"
kill_app
start_app
answer_restore j
# The restored page says that its file is gone.
press_in_dialog gone_told Return
sync_app
screenshot gone_restored
focus "$main_window"
xdotool key ctrl+s
sync_app
cmp "$work/muehle.ini" "$EXAMPLES/muehle.ini" || fail "the restored page did not save the file's content"
close_main
expect_exit 0

# Markers out of order: no block was read, and the restored page refuses to overwrite the file. The last
# session, which would open muehle.ini beside it, is forgotten.
rm -f "$XDG_CONFIG_HOME/modbench/modbench.conf"
printf '>\r\n- plugintyp\r\nHaus\r\n<\r\n<\r\n' >"$work/kaputt.ini"
cp "$work/kaputt.ini" "$work/kaputt.orig"
start_app "$work/kaputt.ini"
press_in_dialog load_report Return
type_version 2.0
wait_for 10 has_recovery_copy || fail "no recovery copy of the modified page"
kill_app
start_app
answer_restore j
sync_app
focus "$main_window"
xdotool key ctrl+s
press_in_dialog marker_refusal Return
cmp "$work/kaputt.ini" "$work/kaputt.orig" || fail "the restored page overwrote a file whose blocks it never read"
close_main
press_in_dialog close_question n
expect_exit 0

# One plugin page: the change is told when the page comes back from the help page.
cp "$EXAMPLES/muehle.ini" "$work/muehle.ini"
start_app "$work/muehle.ini"
sed -i 's/^Greta Hollmann/Hans Hollmann/' "$work/muehle.ini"
focus "$main_window"
xdotool key F1
sync_app
xdotool key ctrl+Tab
sync_app
press_in_dialog outside_change n
close_main
press_in_dialog close_after_nein n
expect_exit 0
echo "passed"
