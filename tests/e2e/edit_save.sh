#!/usr/bin/env bash
# Typing into a field of a loaded plugin and saving with Ctrl+S writes exactly the expected bytes.
. "$(dirname "$0")/lib.sh"

start_display
cp "$EXAMPLES/muehle.ini" "$work/muehle.ini"
start_app "$work/muehle.ini"

# The header rows are Name, Autor, Version, ...: replace the version.
y=$(row_y 3)
[ -n "$y" ] || fail "no header rows found"
focus "$main_window"
xdotool mousemove --window "$main_window" "$ROW_X" "$y" click 1
xdotool key ctrl+a
xdotool type 1.3
xdotool key ctrl+s
sync_app
screenshot edit_save

cmp "$work/muehle.ini" "$DATA/e2e/muehle_version_1.3.ini" || fail "the saved file differs from the expected one"
close_main
expect_exit 0
echo "passed"
