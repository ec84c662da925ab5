#!/usr/bin/env bash
# Under a window manager: a right click on a main tab shows and highlights that page, and a left click on
# another tab then shows and highlights that one (Ctrl+S saves the page the strip shows as current). A
# screenshot of the "Gebäude" form, whose labels must be whole, is left for the eye.
. "$(dirname "$0")/lib.sh"

start_display
start_window_manager
cp "$EXAMPLES/muehle.ini" "$work/a.ini"
cp "$EXAMPLES/muehle.ini" "$work/b.ini"
start_app "$work/a.ini" "$work/b.ini"
focus "$main_window"
xdotool mousemove 0 0
# Tall enough for all rows of the form.
xdotool windowsize --sync "$main_window" 640 980 || fail "the window manager did not resize the window"
sync_app
screenshot gebaeude_form

# The plugin pages' tabs carry the green tab icon: find them in the row just above the lowest green pixels
# over the first header row (the toolbar's green lies higher). Prints "x y" of each icon's middle.
green_icons() {
    local shot="$work/tabs.png" header
    header=$(row_y 1)
    [ -n "$header" ] || fail "no header rows found"
    import -window "$main_window" "$shot" || fail "no screenshot"
    convert "$shot" -crop "x$header+0+0" +repage -depth 8 txt:- | awk -F'[ ,:()]+' '
        NR > 1 { r = $3; g = $4; b = $5; if (g > r + 40 && g > b + 40) { green[$1 "," $2] = 1; if ($2 > low) low = $2 } }
        END {
            y = low - 5
            for (x = 0; x < 2000; x++) {
                on = ((x "," y) in green) || ((x "," y - 1) in green) || ((x "," y + 1) in green)
                if (on && !inside) start = x
                if (!on && inside) print int((start + x - 1) / 2), y
                inside = on
            }
        }'
}

# selected_tab: 1 or 2, the plugin tab whose fill beside its icon is the light one of the current tab.
selected_tab() {
    local shot="$work/selected.png" n=0 x y fill
    import -window "$main_window" "$shot" || fail "no screenshot"
    while read -r x y; do
        n=$((n + 1))
        fill=$(convert "$shot" -crop "1x1+$((x - 12))+$y" +repage -depth 8 -colorspace gray -format '%[fx:int(255*p{0,0}.r)]' info:)
        if [ "$fill" -ge 236 ]; then echo "$n"; fi
    done <<<"$icons"
}

icons=$(green_icons)
[ "$(wc -l <<<"$icons")" -eq 2 ] || fail "expected two plugin tabs, found: $icons"
read -r ax ay <<<"$(sed -n 1p <<<"$icons")"
read -r bx by <<<"$(sed -n 2p <<<"$icons")"
[ "$(selected_tab)" = 2 ] || fail "the last opened page is not highlighted"

xdotool mousemove --window "$main_window" $((ax + 25)) "$ay" click 3
xdotool mousemove 0 0
sync_app
[ "$(selected_tab)" = 1 ] || fail "a right click on the first tab does not highlight it"
screenshot tabs_right_click

xdotool mousemove --window "$main_window" $((bx + 25)) "$by" click 1
xdotool mousemove 0 0
sync_app
[ "$(selected_tab)" = 2 ] || fail "a left click on the second tab does not highlight it"

# The page shown is the highlighted one: what is typed and saved lands in b.ini.
y=$(row_y 3)
xdotool mousemove --window "$main_window" "$ROW_X" "$y" click 1
xdotool key ctrl+a
xdotool type 1.3
xdotool key ctrl+s
sync_app
cmp "$work/a.ini" "$EXAMPLES/muehle.ini" || fail "the page not shown was saved"
cmp "$work/b.ini" "$DATA/e2e/muehle_version_1.3.ini" || fail "the page shown was not saved as edited"

close_main
expect_exit 0
echo "passed"
