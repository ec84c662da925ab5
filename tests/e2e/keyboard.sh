#!/usr/bin/env bash
# Under a window manager, read through AT-SPI as a screen reader reads it: after a click on a block tab the
# menu key and Shift+F10 open the block menu there, with the entries that cannot apply greyed, and Ctrl+C,
# Ctrl+V copy and paste the block; Ctrl+C in a field still copies its text. The keyboard lands where the user
# looks after each command (a table), and back where it was after a visit to another page; dragging
# "Hinzufügen" adds nothing while a block dropped onto it goes to the last place. On the help page Tab
# and Return follow a link, Alt+Left goes back.
. "$(dirname "$0")/lib.sh"

start_mill_for_reader

# click NAME [ROLE]: a left click on the shown object (a block tab by default).
click() { click_shown "${2:-page tab}" "$1"; }
# drag FROM TO: a block tab dragged by the mouse onto another one, in steps as a hand moves it.
drag() {
    local fx fy tx ty step
    read -r fx fy <<<"$(shown_at "page tab" "$1")"
    read -r tx ty <<<"$(shown_at "page tab" "$2")"
    xdotool mousemove "$fx" "$fy" mousedown 1
    for step in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((fx + (tx - fx) * step / 8)) $((fy + (ty - fy) * step / 8))
        sleep 0.05
    done
    xdotool mouseup 1
    xdotool mousemove 0 0
    sync_app
}
blocks() { atspi tabs "$app_pid" Blöcke; }
expect_blocks() {
    local got
    got=$(blocks)
    [ "$got" = "$1" ] || fail "$2: the block tabs are $got, expected $1"
}
# expect_focus "role|name|place|caret" WHAT: where the keyboard is (atspi.py focus).
expect_focus() {
    local got
    got=$(atspi focus "$app_pid")
    [ "$got" = "$1" ] || fail "$2: the keyboard is at $got, expected $1"
}

expect_blocks "*Windmühle|Mehl|Müller|Mehl mahlen|Hinzufügen" "at the start"

# Copy and paste of a block after a click on its tab.
click "Mehl"
expect_focus "page tab list|Blöcke|Mehl|-1" "a click on a block tab"
# Tab goes along the type row as it reads: the chooser, then the remove button.
xdotool key Tab
sync_app
expect_focus "combo box|Plugintyp|Mehl|-1" "Tab from the block strip"
xdotool key Tab
sync_app
expect_focus "push button|Block entfernen|Mehl|-1" "Tab from the type chooser"
click "Mehl"
xdotool key ctrl+c ctrl+v
sync_app
expect_blocks "Windmühle|Mehl|*Mehl|Müller|Mehl mahlen|Hinzufügen" "Ctrl+C, Ctrl+V after a click on \"Mehl\""
expect_focus "text|Name|Mehl|4" "after pasting"

# The block menu from the keyboard, below the tab. Qt keeps menus out of the accessibility tree (a screen
# reader follows them by their focus events), so the menu is found as a window, and chosen from by keys:
# Down skips the greyed entries, so on the first block the second Down reaches "Nach rechts", not "Nach
# links".
click "Windmühle"
xdotool key Menu
wait_for "$WAIT" has_other_window || fail "the menu key opens no menu"
menu=$(other_window)
screenshot block_menu_by_key "$menu"
eval "$(xdotool getwindowgeometry --shell "$menu")"
read -r tx ty <<<"$(shown_at "page tab" "Windmühle")"
[ "$X" -lt "$tx" ] && [ $((tx - X)) -lt 150 ] && [ "$Y" -gt "$ty" ] && [ $((Y - ty)) -lt 60 ] \
    || fail "the menu opened at $X $Y, not below the tab at $tx $ty"
xdotool key Escape
wait_for "$WAIT" no_other_window || fail "Escape does not close the menu"
expect_focus "page tab list|Blöcke|Windmühle|-1" "after the menu closed"
xdotool key shift+F10
wait_for "$WAIT" has_other_window || fail "Shift+F10 opens no menu"
xdotool key Down Down Return
wait_for "$WAIT" no_other_window || fail "Return does not close the menu"
sync_app
expect_blocks "Mehl|*Windmühle|Mehl|Müller|Mehl mahlen|Hinzufügen" "Down, Down, Return in the menu of Shift+F10"

# Ctrl+C in a field with selected text copies the text, which is no block to paste.
click "Autor" text
xdotool key ctrl+a ctrl+c
click "Müller"
xdotool key ctrl+v
wait_for "$WAIT" has_other_window || fail "pasting a text that is no block says nothing"
focus "$(other_window)"
xdotool key Return
wait_for "$WAIT" no_other_window || fail "the note did not close"
expect_blocks "Mehl|Windmühle|Mehl|*Müller|Mehl mahlen|Hinzufügen" "pasting the text of a field"

# Where the keyboard lands after each command.
click "Hinzufügen"
expect_blocks "Mehl|Windmühle|Mehl|Müller|Mehl mahlen|*Neues Gebäude|Hinzufügen" "a click on \"Hinzufügen\""
expect_focus "text|Name|Neues Gebäude|13" "after \"Hinzufügen\""
xdotool key ctrl+shift+Delete
sync_app
expect_focus "text|Name|Mehl mahlen|11" "after removing a block"
# Undo and redo inside a field leave the caret at the change: one row per case, "ROLE:NAME|KEYS|EXPECTED",
# the keys typed after a click on the object.
while IFS='|' read -r target keys expected; do
    [ -n "$target" ] || continue
    click "${target#*:}" "${target%%:*}"
    # shellcheck disable=SC2086 # a list of keys
    xdotool key $keys
    sync_app
    expect_focus "$expected" "after $keys in ${target#*:}"
done <<'EOF'
text:Version|Home Right q ctrl+z|text|Version|Plugininformationen|1
text:Spielversion|End BackSpace BackSpace ctrl+z|text|Spielversion|Plugininformationen|3
text:Spielversion|End BackSpace ctrl+z ctrl+shift+z|text|Spielversion|Plugininformationen|2
EOF

# "Speichern unter..." leaves the keyboard where it was.
click "Autor" text
xdotool key End Left Left ctrl+shift+s
wait_for "$WAIT" has_other_window || fail "Ctrl+Shift+S shows no file requester"
requester=$(other_window)
focus "$requester"
xdotool type "$work/saved.ini"
xdotool key Return
wait_for "$WAIT" window_gone "$requester" || fail "the file requester did not close"
wait_for "$WAIT" test -s "$work/saved.ini" || fail "nothing was saved"
sync_app
expect_focus "text|Autor|Plugininformationen|12" "after \"Speichern unter...\""

# Another page and back, by the keys and by clicks on the page tabs: the keyboard comes back where it was.
xdotool key ctrl+Tab
sync_app
xdotool key ctrl+shift+Tab
sync_app
expect_focus "text|Autor|Plugininformationen|12" "after Ctrl+Tab and Ctrl+Shift+Tab"
click "Hilfe"
click "saved.ini"
expect_focus "text|Autor|Plugininformationen|12" "after a click on \"Hilfe\" and one back"

# Dragging "Hinzufügen" adds nothing; a block dropped onto it goes to the last place.
drag "Hinzufügen" "Windmühle"
expect_blocks "Mehl|Windmühle|Mehl|Müller|*Mehl mahlen|Hinzufügen" "after dragging \"Hinzufügen\""
drag "Windmühle" "Hinzufügen"
expect_blocks "Mehl|Mehl|Müller|Mehl mahlen|*Windmühle|Hinzufügen" "after dropping \"Windmühle\" onto \"Hinzufügen\""
screenshot keyboard_end

# The help page by the keyboard alone: Tab reaches its first link, Return follows it, and Alt+Left goes back
# as in a browser.
help_shows() {
    local got
    got=$(atspi text "$app_pid" Hilfe)
    [ "$got" = "$1" ] || fail "$2: the help page begins with \"$got\", expected \"$1\""
}
xdotool key F1
sync_app
help_shows "modBench for Veldmoor" "after F1"
xdotool key Tab Return
sync_app
help_shows "Zurück zur Übersicht" "after Tab and Return on the first link"
xdotool key alt+Left
sync_app
help_shows "modBench for Veldmoor" "after Alt+Left"

close_main
wait_for "$WAIT" has_other_window || fail "closing the modified page asks nothing"
focus "$(other_window)"
xdotool key n
expect_exit 0
echo "passed"
