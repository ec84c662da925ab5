# Shared by the end-to-end tests: a private X server, the real program on it, and ways to wait for both.
# Sourced by a test script that was called as:  TEST.sh MODBENCH WMTOOL SHOT_DIR EXAMPLES DATA
set -euo pipefail

readonly MODBENCH=$1 WMTOOL=$2 SHOT_DIR=$3 EXAMPLES=$4 DATA=$5
readonly TITLE='modBench for Veldmoor, v0.0.1'
readonly WAIT=30 # seconds for anything to appear, vanish or end

work=$(mktemp -d)
# The user's folders, where the program keeps its recovery copies and settings, are the test's own.
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
mkdir -p "$work/tmp"
export TMPDIR="$work/tmp"
readonly RECOVERY="$XDG_DATA_HOME/modbench/recovery"
xvfb_pid=
wm_pid=
app_pid=
bus_pid=
cleanup() {
    if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
    if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; fi
    # The accessibility bus and its registry, started by this bus, end with it.
    if [ -n "$bus_pid" ]; then kill "$bus_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$work/app.log" ]; then sed 's/^/  program: /' "$work/app.log" >&2; fi
    exit 1
}

# wait_for SECONDS COMMAND...: runs COMMAND until it succeeds; fails after SECONDS.
wait_for() {
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}

# An X server of our own on a free display number, which the server picks itself.
start_display() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    wait_for "$WAIT" test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n 1 "$work/display")"
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
    # Keep the pointer away from the window, so no tooltip opens a window of its own.
    xdotool mousemove 0 0
}

# A window manager on the display, as on a desktop: frames, focus, and keys of its own. Returns once it
# manages the screen (it has published the current desktop).
# Now and then openbox cannot open a display that has only just started and ends at once: it is started
# again then.
start_window_manager() {
    local attempt
    for attempt in 1 2 3; do
        openbox >"$work/openbox.log" 2>&1 &
        wm_pid=$!
        wait_for "$WAIT" wm_settled || true
        if wm_running; then return 0; fi
        sleep 0.5
    done
    fail "openbox did not start: $(cat "$work/openbox.log")"
}

wm_running() { xdotool get_desktop >/dev/null 2>&1; }

# A D-Bus session of the test's own, as a desktop session has one; AT-SPI's accessibility bus starts on it
# when first asked for. Call it after start_display: the accessibility bus announces itself on the display.
start_session_bus() {
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 -p "$XDG_RUNTIME_DIR"
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" 2>"$work/bus.log" &
    bus_pid=$!
    wait_for "$WAIT" test -s "$work/bus" || fail "dbus-daemon did not start: $(cat "$work/bus.log")"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
    export DBUS_SESSION_BUS_ADDRESS
}
# atspi COMMAND...: the accessibility tree as a screen reader reads it (atspi.py), run by Debian's Python,
# which python3-pyatspi installs into; another python3 may come first on the PATH.
atspi() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/atspi.py" "$@"; }

# A session bus of our own with accessibility switched on, before the program starts.
start_accessibility() {
    start_session_bus
    atspi enable || fail "accessibility could not be switched on"
}

# start_mill_for_reader: the program on a copy of muehle.ini, under a window manager and with a screen
# reader's view of it (atspi), the keyboard in its window.
start_mill_for_reader() {
    start_display
    start_window_manager
    start_accessibility
    cp "$EXAMPLES/muehle.ini" "$work/muehle.ini"
    start_app "$work/muehle.ini"
    focus "$main_window"
}

# shown_at ROLE NAME: the middle of the shown object of that role and name on the screen, "x y".
shown_at() {
    local xy
    xy=$(atspi where "$app_pid" "$1" "$2") || fail "no $1 \"$2\" is shown"
    echo "$xy"
}

# click_shown ROLE NAME: a left click on the middle of the shown object, the pointer then out of the way.
click_shown() {
    # shellcheck disable=SC2046 # "x y"
    xdotool mousemove $(shown_at "$1" "$2") click 1
    xdotool mousemove 0 0
    sync_app
}

# Managing the screen, or given up.
wm_settled() { wm_running || ! kill -0 "$wm_pid" 2>/dev/null; }

# start_app [FILES...]: starts the program ($program, by default MODBENCH) from another directory than its
# own ($start_folder, by default the test's work folder) and waits until its main window is shown and its
# event loop idle; sets app_pid and main_window.
start_app() {
    (cd "${start_folder:-$work}" && exec "${program:-$MODBENCH}" "$@") >"$work/app.log" 2>&1 &
    app_pid=$!
    # Qt also makes an invisible leader window with the same title; only the visible one is ours.
    main_window=$(timeout "$WAIT" xdotool search --sync --onlyvisible --name "^${TITLE//./\\.}\$" | head -n 1) \
        || fail "the main window did not appear"
    sync_app
}

# Returns once the program has handled everything sent to it before: its answer to a ping comes last.
sync_app() {
    "$WMTOOL" ping "$main_window" || fail "the program does not answer"
}

# The program's visible windows, one id per line.
app_windows() {
    xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null || true
}

# A visible window of the program other than the main window, or nothing; never a failure, so that a
# window gone between two looks cannot end a test without a word.
other_window() {
    app_windows | grep -v -x "$main_window" | head -n 1 || true
}

has_other_window() { [ -n "$(other_window)" ]; }
no_other_window() { [ -z "$(other_window)" ]; }
# Ended, or ended and not yet waited for (a zombie).
app_ended() { [ ! -e "/proc/$app_pid" ] || [ "$(cut -d' ' -f3 "/proc/$app_pid/stat" 2>/dev/null)" = Z ]; }

# Gives the keyboard to a window, as a click on it would.
focus() {
    timeout "$WAIT" xdotool windowfocus --sync "$1" || fail "window $1 did not take the focus"
}

# close_main: asks the main window to close, as the window manager does for its close button.
close_main() {
    "$WMTOOL" close "$main_window" || fail "the main window does not take WM_DELETE_WINDOW"
}

# expect_exit STATUS: waits for the program to end and checks its exit status.
expect_exit() {
    wait_for "$WAIT" app_ended || fail "the program did not end"
    local status=0
    wait "$app_pid" || status=$?
    app_pid=
    [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"
}

# screenshot NAME [WINDOW]: saves the window (the main window by default) as SHOT_DIR/NAME.png and checks
# that it shows something.
screenshot() {
    mkdir -p "$SHOT_DIR"
    local shot="$SHOT_DIR/$1.png"
    import -window "${2:-$main_window}" "$shot" || fail "no screenshot"
    local colours
    colours=$(identify -format '%k' "$shot")
    [ "$colours" -ge 16 ] || fail "the screenshot $shot is nearly blank ($colours colours)"
    echo "screenshot: $shot"
}

# row_y N: the vertical middle, in main window coordinates, of the N-th one-line text field from the top
# that crosses column x = ROW_X, found in a screenshot by the white inside of the fields. Keeps the tests
# independent of the exact heights of toolbar and tab strips.
readonly ROW_X=400
row_y() {
    local shot="$work/rows.png"
    import -window "$main_window" "$shot" || fail "no screenshot"
    convert "$shot" -crop "1x+$ROW_X+0" +repage -depth 8 "$work/column.txt"
    awk -v n="$1" 'NR > 1 { white = ($0 ~ /#FFFFFF/) }
            white && !inside { top = NR - 2 }
            !white && inside && NR - 2 - top >= 15 && ++count == n { print int((top + NR - 3) / 2); exit }
            { inside = white }' "$work/column.txt"
}

# write_plugin DEFINITIONS BLOCKS [EXTRA] > FILE: a plugin file as the program saves it, the header entries
# and then the blocks, the types taken in turn; with EXTRA, every block also holds the entry "- EXTRA",
# which a definition that has no such key does not read.
write_plugin() {
    LC_ALL=C awk -v blocks="$2" -v extra="${3:-}" '
        { sub(/\r$/, "") }
        /^>/ { current = ++types; name[types] = substr($0, 2); keys[types] = 0; next }
        /^</ { current = 0; next }
        { getline key; getline saved; getline dflt; sub(/\r$/, "", saved)
          if (current == 0) header[++headers] = saved
          else member[current, ++keys[current]] = saved }
        END {
            for (i = 1; i <= headers; i++) printf "- %s\r\nKopfwert %d\r\n", header[i], i
            for (b = 0; b < blocks; b++) {
                t = b % types + 1
                printf ">\r\n- plugintyp\r\n%s\r\n", name[t]
                for (k = 1; k <= keys[t]; k++) printf "- %s\r\nBlock %d Wert %d\r\n", member[t, k], b, k
                if (extra != "") printf "- %s\r\nBlock %d\r\n", extra, b
                printf "<\r\n"
            }
        }' "$1"
}

# The recovery copies' bytes left in the data folder, one path per line.
recovery_copies() {
    find "$RECOVERY" -name '*.ini' 2>/dev/null | sort
}
has_recovery_copy() { [ -n "$(recovery_copies)" ]; }

# type_version TEXT: types TEXT over the version (the third header row) of the page shown.
type_version() {
    local y
    y=$(row_y 3)
    [ -n "$y" ] || fail "no header rows found"
    focus "$main_window"
    xdotool mousemove --window "$main_window" "$ROW_X" "$y" click 1
    xdotool key ctrl+a
    xdotool type "$1"
    sync_app
}

# answer_restore KEYS...: waits for the question about recovery copies left, and answers it with KEYS
# (j for Ja, n for Nein).
answer_restore() {
    wait_for "$WAIT" has_other_window || fail "the program did not offer the recovery copies"
    local question
    question=$(other_window)
    focus "$question"
    xdotool key "$@"
    wait_for "$WAIT" window_gone "$question" || fail "the question did not close"
}
window_gone() { ! app_windows | grep -q -x "$1"; }
