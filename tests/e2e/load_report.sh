#!/usr/bin/env bash
# A file that round-trips cleanly opens without a word. A file with an entry that no definition reads and
# a second type entry in one block is reported once it is open. The unknown entry is written back as it
# was; the first save into the file asks before the second type entry is dropped: Enter (Nein) and Escape
# write nothing, "Ja" saves, and the next save asks no more.
. "$(dirname "$0")/lib.sh"

start_display
clean=$work/muehle.ini
cp "$EXAMPLES/muehle.ini" "$clean"
unknown=$work/lizenz.ini
awk '{ print } /^- plugintyp\r$/ && !done { getline; print; printf "- lizenz\r\nfrei\r\n- plugintyp\r\nAlt\r\n"; done = 1 }' \
    "$EXAMPLES/muehle.ini" >"$unknown"
cp "$unknown" "$work/lizenz.orig"

start_app "$clean"
no_other_window || fail "a file that round-trips cleanly brought a message"
close_main
expect_exit 0

start_app "$unknown"
wait_for "$WAIT" has_other_window || fail "opening a file with an unknown entry reported nothing"
report=$(other_window)
screenshot load_report "$report"
focus "$report"
xdotool key Return
wait_for "$WAIT" no_other_window || fail "the report did not close"

# answer KEY: saves with Ctrl+S, expects the question and answers it with KEY.
answer() {
    focus "$main_window"
    xdotool key ctrl+s
    wait_for "$WAIT" has_other_window || fail "the first save asked nothing"
    focus "$(other_window)"
    xdotool key "$1"
    wait_for "$WAIT" no_other_window || fail "the question did not close on $1"
    sync_app
}
answer Return
cmp -s "$unknown" "$work/lizenz.orig" || fail "Enter, the default Nein, wrote the file"
answer Escape
cmp -s "$unknown" "$work/lizenz.orig" || fail "cancelling wrote the file"
answer j
grep -q lizenz "$unknown" || fail "answering Ja dropped the unknown entry"
grep -q $'^Alt\r$' "$unknown" && fail "answering Ja kept the second type entry"
grep -a -v -e $'^- lizenz\r$' -e $'^frei\r$' "$unknown" | cmp -s - "$clean" \
    || fail "the saved file differs from the example it was made from by more than the unknown entry"

focus "$main_window"
xdotool key ctrl+s
sync_app
no_other_window || fail "the second save asked again"
close_main
expect_exit 0
echo "passed"
