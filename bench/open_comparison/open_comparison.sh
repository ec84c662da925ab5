#!/usr/bin/env bash
# usage: open_comparison.sh MODBENCH WMTOOL [BLOCKS] [RUNS]
# Opens one plugin file of BLOCKS blocks (default 5000; the definitions beside MODBENCH, every key given a
# value) in the program and in FeatherPad, a plain Qt text editor, RUNS times each (default 5), alternating
# and swapping their order every round, on one private Xvfb. wmtool measures each from outside: from the
# launch until the window is shown, and until the process has settled (no processor time for 300 ms, and
# its window answers a ping); then the peak resident set (VmHWM). Without FeatherPad (Debian package
# "featherpad"; scripts/deps.sh featherpad installs it) only the program is measured.
set -euo pipefail
modbench=$1 wmtool=$2 blocks=${3:-5000} runs=${4:-5}

set -- "$modbench" "$wmtool" "" "" ""
. "$(dirname "${BASH_SOURCE[0]}")/../../tests/e2e/lib.sh"
start_display

file=$work/blocks$blocks.ini
write_plugin "$(dirname "$modbench")/plugin_parameter.def" "$blocks" >"$file"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

measure() { # measure NAME TITLE PROGRAM...: appends "shown idle rss" to $work/NAME
    local name=$1 title=$2 line
    shift 2
    line=$("$wmtool" settle "$title" 300000 -- "$@" 2>>"$work/$name.log") \
        || fail "$name did not open the file and end cleanly: $(cat "$work/$name.log")"
    echo "$line" | sed -E 's/shown_ms=([^ ]+) idle_ms=([^ ]+) peak_rss_kb=([^ ]+).*/\1 \2 \3/' >>"$work/$name"
}

programs=(modbench)
if command -v featherpad >/dev/null; then
    programs+=(featherpad)
else
    echo "FeatherPad is not installed (scripts/deps.sh featherpad installs it): the comparison is skipped."
fi
run_program() {
    case $1 in
    modbench) measure modbench "$TITLE" "$modbench" "$file" ;;
    featherpad) measure featherpad "$file" featherpad --standalone "$file" ;;
    esac
}
round() { # round ORDER: the programs in turn, reversed in odd rounds
    local order=("${programs[@]}")
    if [ "$1" -eq 1 ]; then order=($(printf '%s\n' "${programs[@]}" | tac)); fi
    for p in "${order[@]}"; do run_program "$p"; done
}

round 0 # warms the file cache; not counted
rm -f "$work/modbench" "$work/featherpad"
for ((i = 0; i < runs; i++)); do round $((i % 2)); done

median() { # median COLUMN FILE
    sort -g -k "$1" "$2" | awk -v c="$1" '{ v[NR] = $c } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "Opening a file of $blocks blocks ($(wc -c <"$file") bytes) on Xvfb, $runs runs each, alternating ($(nproc) cores)"
printf '%-11s %12s %12s %14s\n' program "shown (ms)" "idle (ms)" "peak RSS (MB)"
for p in "${programs[@]}"; do
    printf '%-11s %12s %12s %14s\n' "$p" "$(median 1 "$work/$p")" "$(median 2 "$work/$p")" \
        "$(awk -v kb="$(median 3 "$work/$p")" 'BEGIN { printf "%.1f", kb / 1024 }')"
done
if [ ${#programs[@]} -eq 2 ]; then
    awk -v a="$(median 2 "$work/modbench")" -v b="$(median 2 "$work/featherpad")" \
        -v ra="$(median 3 "$work/modbench")" -v rb="$(median 3 "$work/featherpad")" \
        'BEGIN { printf "ratio of the idle medians, modbench / featherpad: %.2f (goal: below 1)\n", a / b
                 printf "ratio of the peak RSS medians, modbench / featherpad: %.2f (goal: below 1)\n", ra / rb }'
fi
