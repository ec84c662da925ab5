#!/usr/bin/env bash
# Every example plugin is in exactly the form the program writes: opened and saved unchanged, each keeps
# its bytes.
. "$(dirname "$0")/lib.sh"

start_display
for example in "$EXAMPLES"/*.ini; do
    name=$(basename "$example")
    cp "$example" "$work/$name"
    touch -d '2000-01-01' "$work/$name"
    start_app "$work/$name"
    focus "$main_window"
    xdotool key ctrl+s
    sync_app
    [ "$work/$name" -nt "$example" ] || fail "$name was not saved"
    cmp "$work/$name" "$example" || fail "saving $name unchanged changed its bytes"
    close_main
    expect_exit 0
    echo "$name: saved unchanged"
done
echo "passed"
