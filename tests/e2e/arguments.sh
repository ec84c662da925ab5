#!/usr/bin/env bash
# Every argument is a plugin file, a relative one taken from the folder the program was started in, also
# when it reads like an option of Qt's: "-style a.ini -reverse" gives a load error for each of the two
# missing files "-style" and "-reverse", and opens a.ini.
. "$(dirname "$0")/lib.sh"

start_display
mkdir -p "$work/mods"
cp "$EXAMPLES/muehle.ini" "$work/mods/a.ini"
start_folder="$work/mods" start_app -style a.ini -reverse

# other_window_but ID: a visible window of the program other than the main window and ID.
other_window_but() { [ -n "$(app_windows | grep -v -x -e "$main_window" -e "$1" | head -n 1)" ]; }

wait_for "$WAIT" has_other_window || fail "no load error for the argument -style"
first=$(other_window)
screenshot arguments_load_error "$first"
focus "$first"
xdotool key Return
wait_for "$WAIT" other_window_but "$first" || fail "no load error for the argument -reverse"
second=$(app_windows | grep -v -x -e "$main_window" -e "$first" | head -n 1)
focus "$second"
xdotool key Return
wait_for "$WAIT" no_other_window || fail "the second load error did not close"
sync_app
# a.ini was found in the start folder: no third message.
no_other_window || fail "a.ini was not opened from the start folder"
screenshot arguments_opened

close_main
expect_exit 0
echo "passed"
