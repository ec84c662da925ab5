#!/usr/bin/env bash
# usage: startup_bench.sh MODBENCH REFERENCE WMTOOL [RUNS] [EARLIER]
# Starts both programs RUNS times each (default 30), alternating and swapping their order every round, on
# one private Xvfb. EARLIER, another build of the program, joins the rounds as a third; a change is best
# judged that way, since the machine's speed drifts between runs more than a change moves the ratio. wmtool measures each start from outside: from the fork until the window is mapped
# ("shown"), and until the program's event loop answers a window manager's ping ("idle"); it reads the
# peak resident set (VmHWM) and the processor time used at that moment and then closes the window.
set -euo pipefail
modbench=$1 reference=$2 wmtool=$3 runs=${4:-30} earlier=${5:-}

set -- "$modbench" "$wmtool" "" "" ""
. "$(dirname "${BASH_SOURCE[0]}")/../../tests/e2e/lib.sh"
start_display

measure() { # measure NAME TITLE PROGRAM: appends "shown idle rss cpu" to $work/NAME
    local line
    line=$("$wmtool" startup "$2" 20000 -- "$3" 2>>"$work/$1.log") || fail "$1 did not start and end cleanly"
    echo "$line" | sed -E 's/shown_ms=([^ ]+) idle_ms=([^ ]+) peak_rss_kb=([^ ]+) cpu_ms=([^ ]+).*/\1 \2 \3 \4/' \
        >>"$work/$1"
}
programs=(modbench reference ${earlier:+earlier})
title() { [ "$1" = reference ] && echo "Startup reference" || echo "$TITLE"; }
binary() { case $1 in modbench) echo "$modbench" ;; reference) echo "$reference" ;; *) echo "$earlier" ;; esac; }
round() { # round N: every program once, in an order turned by N
    local n=${#programs[@]} k p
    for ((k = 0; k < n; k++)); do
        p=${programs[$(((k + $1) % n))]}
        measure "$p" "$(title "$p")" "$(binary "$p")"
    done
}

round 0 # warms the file cache; not counted
rm -f "$work/modbench" "$work/reference" "$work/earlier"
for ((i = 0; i < runs; i++)); do round "$i"; done

median() { # median COLUMN FILE
    sort -g -k "$1" "$2" | awk -v c="$1" '{ v[NR] = $c } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
mean() { awk -v c="$1" '{ s += $c } END { printf "%.1f", s / NR }' "$2"; }

echo "Start-up on Xvfb, $runs runs each, alternating ($(nproc) cores)"
printf '%-10s %12s %12s %12s %12s %14s\n' program "shown (ms)" "idle (ms)" "idle mean" "cpu (ms)" "peak RSS (MB)"
for p in "${programs[@]}"; do
    printf '%-10s %12s %12s %12s %12s %14s\n' "$p" "$(median 1 "$work/$p")" "$(median 2 "$work/$p")" \
        "$(mean 2 "$work/$p")" "$(median 4 "$work/$p")" \
        "$(awk -v kb="$(median 3 "$work/$p")" 'BEGIN { printf "%.1f", kb / 1024 }')"
done
awk -v a="$(median 2 "$work/modbench")" -v b="$(median 2 "$work/reference")" \
    -v ra="$(median 3 "$work/modbench")" -v rb="$(median 3 "$work/reference")" \
    -v ca="$(median 4 "$work/modbench")" -v cb="$(median 4 "$work/reference")" \
    'BEGIN { printf "ratio of the idle medians, modbench / reference: %.2f\n", a / b
             printf "ratio of the processor time medians, modbench / reference: %.2f (goal: at most 1.10)\n", ca / cb
             printf "peak RSS above the reference: %.1f MB (goal: at most 5)\n", (ra - rb) / 1024 }'
if [ -n "$earlier" ]; then
    awk -v a="$(median 4 "$work/earlier")" -v b="$(median 4 "$work/reference")" \
        'BEGIN { printf "ratio of the processor time medians, earlier build / reference: %.2f\n", a / b }'
fi
