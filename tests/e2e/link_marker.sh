#!/usr/bin/env bash
# Under a window manager, read through AT-SPI as a screen reader reads it: in a copy of muehle.ini the field
# "Beruf" of the building "Windmühle" names the profession "Müller". The link marker at the field's end is a
# button that a screen reader names "Zum Block „Müller“ gehen"; a click on it with the mouse shows the block
# "Müller" with the keyboard in its name, and Alt+Left goes back to "Beruf".
. "$(dirname "$0")/lib.sh"
readonly LINK='Zum Block „Müller“ gehen'

start_display
start_window_manager
start_accessibility
cp "$EXAMPLES/muehle.ini" "$work/muehle.ini"
start_app "$work/muehle.ini"
focus "$main_window"

# click ROLE NAME: a left click on the middle of the shown object.
click() {
    local xy
    xy=$(atspi where "$app_pid" "$1" "$2") || fail "no $1 \"$2\" is shown"
    # shellcheck disable=SC2086 # "x y"
    xdotool mousemove $xy click 1
    xdotool mousemove 0 0
    sync_app
}
# at_beruf: the keyboard is in the building's field "Beruf".
at_beruf() { [[ "$(atspi focus "$app_pid")" == "text|Beruf|Windmühle|"* ]]; }

# Into the building's first field below its name, then on with Tab to "Beruf"; the form scrolls along.
click text Kategorie
for _ in $(seq 30); do
    at_beruf && break
    xdotool key Tab
    sync_app
done
at_beruf || fail "Tab did not reach \"Beruf\": the keyboard is at $(atspi focus "$app_pid")"
screenshot link_marker_beside_beruf
click "push button" "$LINK"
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
