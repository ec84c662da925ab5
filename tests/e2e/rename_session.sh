#!/usr/bin/env bash
# Under a window manager: F2 on the profession "Müller" of a copy of muehle.ini asks for the new name, and
# Alt+N answers Nein; asked again, the option for the other plugin files of the folder, checked by its Alt
# key, lists the bakery's reference too; Enter renames the profession, the building's "beruf" and the bakery's, which opens as a page and is
# written only by its own Ctrl+S. Ctrl+Q quits; started without files, the program opens the pages again at
# the same page and block: Ctrl+D and Ctrl+S duplicate the renamed profession.
. "$(dirname "$0")/lib.sh"

start_display
start_window_manager
cp "$EXAMPLES/muehle.ini" "$work/muehle.ini"
printf '>\r\n- plugintyp\r\nGeb\xe4ude\r\n- name\r\nB\xe4ckerei\r\n- beruf\r\nM\xfcller\r\n<\r\n' >"$work/baeckerei.ini"
bakery_before=$(md5sum <"$work/baeckerei.ini")
start_app "$work/muehle.ini"
focus "$main_window"

# value_after KEY [FILE]: the value lines after each key line "- KEY" of the saved file.
value_after() { awk -v key="- $1"$'\r' '$0 == key { getline; print }' "${2:-$work/muehle.ini}"; }

# Müller is the third block.
xdotool key alt+Next alt+Next
sync_app
xdotool key F2
wait_for "$WAIT" has_other_window || fail "F2 asked nothing"
# No other control of the question shares Nein's key.
xdotool key alt+n
wait_for "$WAIT" no_other_window || fail "Alt+N did not answer Nein"
xdotool key F2
wait_for "$WAIT" has_other_window || fail "F2 asked nothing the second time"
screenshot rename_question "$(other_window)"
# The old name is proposed: "Mü" stays, the rest is typed anew.
xdotool key Home Right Right shift+End
xdotool type "hlenmeister"
xdotool key alt+a
sleep 0.5
screenshot rename_with_folder "$(other_window)"
xdotool key Return
wait_for "$WAIT" no_other_window || fail "Enter did not answer the rename question"
xdotool key ctrl+s
sync_app
screenshot rename_saved
[ "$(md5sum <"$work/baeckerei.ini")" = "$bakery_before" ] || fail "the bakery was written without a save"
# The bakery's page comes after the mill's.
xdotool key ctrl+Tab ctrl+s
sync_app
[ "$(value_after beruf "$work/baeckerei.ini")" = $'M\xfchlenmeister\r' ] \
    || fail "the bakery's beruf holds \"$(value_after beruf "$work/baeckerei.ini")\""
xdotool key ctrl+shift+Tab
sync_app
# The building's fields that name blocks show links to them; back to the profession afterwards.
xdotool key alt+Prior alt+Prior
sync_app
screenshot link_markers
xdotool key alt+Next alt+Next
sync_app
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
