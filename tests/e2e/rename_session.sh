#!/usr/bin/env bash
# Under a window manager: F2 on the profession "Müller" of a copy of muehle.ini asks for the new name, Enter
# renames it and the building's "beruf" with it, Ctrl+S saves both. Ctrl+Q quits; started without files,
# the program opens the page again at the same block: Ctrl+D and Ctrl+S duplicate the renamed profession.
. "$(dirname "$0")/lib.sh"

start_display
start_window_manager
cp "$EXAMPLES/muehle.ini" "$work/muehle.ini"
start_app "$work/muehle.ini"
focus "$main_window"

# value_after KEY: the value lines after each key line "- KEY" of the saved file.
value_after() { awk -v key="- $1"$'\r' '$0 == key { getline; print }' "$work/muehle.ini"; }

# Müller is the third block.
xdotool key alt+Next alt+Next
sync_app
xdotool key F2
wait_for "$WAIT" has_other_window || fail "F2 asked nothing"
screenshot rename_question "$(other_window)"
# The old name is proposed: "Mü" stays, the rest is typed anew.
xdotool key Home Right Right shift+End
xdotool type "hlenmeister"
xdotool key Return
wait_for "$WAIT" no_other_window || fail "Enter did not answer the rename question"
xdotool key ctrl+s
sync_app
screenshot rename_saved
[ "$(value_after beruf)" = $'M\xfchlenmeister\r' ] || fail "beruf holds \"$(value_after beruf)\""
grep -a -c $'^M\xfchlenmeister\r$' "$work/muehle.ini" | grep -q -x 2 || fail "not both values renamed"
grep -a -q $'^M\xfcller\r$' "$work/muehle.ini" && fail "the old name is left"

xdotool key ctrl+q
expect_exit 0
[ -s "$XDG_CONFIG_HOME/modbench/modbench.conf" ] || fail "no settings were written"

start_app
focus "$main_window"
blocks() { grep -a -c $'^>\r$' "$work/muehle.ini"; }
before=$(blocks)
xdotool key ctrl+d ctrl+s
sync_app
screenshot session_back
[ "$(blocks)" -eq $((before + 1)) ] || fail "the page did not come back"
grep -a -c $'^M\xfchlenmeister\r$' "$work/muehle.ini" | grep -q -x 3 || fail "not the profession's block came back"
xdotool key ctrl+q
expect_exit 0
echo "passed"
