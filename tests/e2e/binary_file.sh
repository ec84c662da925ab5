#!/usr/bin/env bash
# A file that is not text (NUL bytes among a little text) opens with a message that it does not look like a
# plugin file. Ctrl+S into it asks first: Enter (Nein) and Escape write nothing, "Ja" writes it anew as a
# plugin file, and the next save asks no more.
. "$(dirname "$0")/lib.sh"

start_display
start_window_manager
file=$work/daten.ini
{ printf '\177ELF\002\001\001\000\000\000- title\nT\n'; head -c 4096 /dev/zero; printf 'GCC: 12.2.0\000'; } >"$file"
cp "$file" "$work/daten.orig"

start_app "$file"
wait_for "$WAIT" has_other_window || fail "opening a binary file said nothing"
message=$(other_window)
screenshot binary_file_message "$message"
focus "$message"
xdotool key Return
wait_for "$WAIT" no_other_window || fail "the message did not close"
sync_app

# answer KEY: saves with Ctrl+S, expects the question and answers it with KEY.
answer() {
    focus "$main_window"
    xdotool key ctrl+s
    wait_for "$WAIT" has_other_window || fail "saving into the binary file asked nothing"
    [ "$1" = Return ] && screenshot binary_file_question "$(other_window)"
    focus "$(other_window)"
    xdotool key "$1"
    wait_for "$WAIT" no_other_window || fail "the question did not close on $1"
    sync_app
}
answer Return
cmp -s "$file" "$work/daten.orig" || fail "Enter, the default Nein, wrote the file"
answer Escape
cmp -s "$file" "$work/daten.orig" || fail "Escape wrote the file"
answer j
cmp -s "$file" "$work/daten.orig" && fail "answering Ja wrote nothing"
[ "$(tr -d '\000' <"$file" | wc -c)" -eq "$(wc -c <"$file")" ] || fail "the saved file still holds NUL bytes"
[ "$(tail -c 3 "$file")" = $'<\r' ] || fail "the saved file does not end with a block"

focus "$main_window"
xdotool key ctrl+s
sync_app
no_other_window || fail "the second save asked again"
close_main
expect_exit 0
echo "passed"
