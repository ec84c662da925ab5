#!/usr/bin/env bash
# A large file shows the load's progress and the window keeps answering while it loads. Escape cancels the
# load and leaves no page. Loaded in full, a file with an unknown entry in each of its many blocks is
# reported at once, with the count of what is not listed, and its page opens.
. "$(dirname "$0")/lib.sh"

readonly BLOCKS=300000 LOADED=120 # seconds for the whole file on a slow, busy machine
file=$work/gross.ini
write_plugin "$(dirname "$MODBENCH")/plugin_parameter.def" "$BLOCKS" lizenz >"$file"

start_display
start_window_manager

# progress_shown: the progress dialog is up; sets $progress.
progress_shown() { progress=$(other_window) && [ -n "$progress" ]; }

start_app "$file"
wait_for "$WAIT" progress_shown || fail "loading a large file showed no progress"
screenshot long_load_progress "$progress"
sync_app
focus "$progress"
xdotool key Escape
wait_for "$WAIT" no_other_window || fail "Escape did not close the progress dialog"
sync_app
screenshot long_load_cancelled
# A page left behind would be shown and, having no file, take Ctrl+S as "save as": a requester would open.
focus "$main_window"
xdotool key ctrl+s
sync_app
no_other_window || fail "a page was left behind by the cancelled load"
close_main
expect_exit 0

start_app "$file"
wait_for "$WAIT" progress_shown || fail "loading a large file showed no progress"
sync_app
# report_shown: a window other than the progress is up; sets $report to the window seen.
report_shown() { report=$(other_window) && [ -n "$report" ] && [ "$report" != "$progress" ]; }
wait_for "$LOADED" report_shown || fail "the file did not load, or its unknown entries were not reported"
screenshot long_load_report "$report"
focus "$report"
xdotool key Return
wait_for "$WAIT" no_other_window || fail "the report did not close"
sync_app
[ -n "$(row_y 1)" ] || fail "the loaded page shows no rows"
screenshot long_load_page
close_main
expect_exit 0
echo "passed"
