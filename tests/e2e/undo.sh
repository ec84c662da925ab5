#!/usr/bin/env bash
# Under a window manager: a header edit and a removed block are taken back with Ctrl+Z, so Ctrl+S writes the
# file as it was; Ctrl+D then duplicates a block, and the saved file holds it twice.
. "$(dirname "$0")/lib.sh"

start_display
start_window_manager
cp "$EXAMPLES/muehle.ini" "$work/muehle.ini"
start_app "$work/muehle.ini"
focus "$main_window"

blocks() { grep -c $'^>\r$' "$work/muehle.ini"; }
before=$(blocks)

# The version, the 3rd header row.
y=$(row_y 3)
[ -n "$y" ] || fail "no header rows found"
xdotool mousemove --window "$main_window" "$ROW_X" "$y" click 1
xdotool key ctrl+a
xdotool type 9.9
# The first block goes; the keyboard is still in the header field.
xdotool key ctrl+shift+Delete
sync_app
screenshot undo_changed
xdotool key ctrl+z ctrl+z
sync_app
screenshot undo_undone
xdotool key ctrl+s
sync_app
cmp "$work/muehle.ini" "$EXAMPLES/muehle.ini" || fail "after undoing both changes the saved file differs"

xdotool key ctrl+d ctrl+s
sync_app
screenshot undo_duplicated
[ "$(blocks)" -eq $((before + 1)) ] || fail "Ctrl+D and Ctrl+S did not add a block ($(blocks) blocks)"
# block N: the lines of the N-th block of the saved file.
block() { awk 'BEGIN { RS = ">\r\n" } NR == '"$1"' + 1 { print }' "$work/muehle.ini"; }
[ "$(block 1)" = "$(block 2)" ] || fail "the duplicate differs from its block"
[ "$(block 2)" != "$(block 3)" ] || fail "the blocks cannot be told apart"
close_main
expect_exit 0
echo "passed"
