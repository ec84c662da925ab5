#!/usr/bin/env bash
# Starting the program shows its window; asking the window to close ends the program with status 0.
. "$(dirname "$0")/lib.sh"

start_display
start_app
screenshot start_close
close_main
expect_exit 0
echo "passed"
