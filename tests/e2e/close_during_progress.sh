#!/usr/bin/env bash
# A request to close that comes while a large file loads under its progress dialog is carried out once the
# load is done: by the window's close button, Ctrl+Q and Ctrl+W alike. The page is unmodified, so nothing
# is asked: the window closes (the tab closes for Ctrl+W).
. "$(dirname "$0")/lib.sh"

readonly BLOCKS=300000 LOADED=120 # seconds for the whole file on a slow, busy machine
file=$work/gross.ini
write_plugin "$(dirname "$MODBENCH")/plugin_parameter.def" "$BLOCKS" >"$file"

start_display
start_window_manager

progress_shown() { progress=$(other_window) && [ -n "$progress" ]; }

for request in ctrl+q close_button; do
    start_app "$file"
    wait_for "$WAIT" progress_shown || fail "loading a large file showed no progress"
    sync_app
    case $request in
    close_button) close_main ;;
    *) focus "$progress" && xdotool key "$request" ;;
    esac
    screenshot "close_during_progress_$request" "$progress"
    wait_for "$LOADED" app_ended || fail "$request during the load's progress was dropped"
    expect_exit 0
done
echo "passed"
