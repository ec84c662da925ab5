#!/usr/bin/env bash
# Under a window manager, read through AT-SPI as a screen reader reads it: in a copy of muehle.ini the field
# "Beruf" of the building "Windmühle" names the profession "Müller". The link marker at the field's end is a
# button that a screen reader names "Zum Block „Müller“ gehen"; a click on it with the mouse shows the block
# "Müller" with the keyboard in its name, and Alt+Left goes back to "Beruf".
. "$(dirname "$0")/lib.sh"
readonly LINK='Zum Block „Müller“ gehen'

start_mill_for_reader

# at_beruf: the keyboard is in the building's field "Beruf".
at_beruf() { [[ "$(atspi focus "$app_pid")" == "text|Beruf|Windmühle|"* ]]; }

# Into the building's first field below its name, then on with Tab to "Beruf"; the form scrolls along.
click_shown text Kategorie
for _ in $(seq 30); do
    at_beruf && break
    xdotool key Tab
    sync_app
done
at_beruf || fail "Tab did not reach \"Beruf\": the keyboard is at $(atspi focus "$app_pid")"
screenshot link_marker_beside_beruf
click_shown "push button" "$LINK"
screenshot link_marker_followed
blocks=$(atspi tabs "$app_pid" Blöcke)
[ "$blocks" = "Windmühle|Mehl|*Müller|Mehl mahlen|Hinzufügen" ] || fail "after the click the block tabs are $blocks"
where=$(atspi focus "$app_pid")
[[ "$where" == "text|Name|Müller|"* ]] || fail "after the click the keyboard is at $where"
xdotool key alt+Left
sync_app
at_beruf || fail "Alt+Left did not come back: the keyboard is at $(atspi focus "$app_pid")"
close_main
expect_exit 0
echo "passed"
