#!/usr/bin/env bash
# What the help beside the program says about content it does not know is what the program does: entries
# with a key no definition reads stay, written back in their block after its own entries, and a block of an
# unknown type stays whole in its place. A save after an edit changes nothing else of the file.
. "$(dirname "$0")/lib.sh"

help_folder=$(dirname "$MODBENCH")/help
# says FILE TEXT: the help page holds TEXT, however its lines are broken.
says() {
    tr '\n' ' ' <"$help_folder/$1" | tr -s ' ' | grep -q -F "$2" || fail "$1 no longer says: $2"
}
says dateiformat.htm "Einträge mit Schlüsseln, die keine Definition ihres Abschnitts kennt, und andere Zeilen (etwa Notizen) bleiben erhalten: modBench schreibt sie beim Speichern unverändert wieder, im Kopf bzw. in ihrem Block nach dessen eigenen Einträgen."
says dateiformat.htm "Ein Block, dessen Plugintyp keiner Definition entspricht, bleibt ganz, wie er war"
says dateiformat.htm "beim Speichern werden sie unverändert an seiner Stelle geschrieben."

start_display
# The example as the program saves it, with an unknown entry and a note at the end of its first block and a
# block of an unknown type after it; then the same with the version the test types.
file=$work/unbekannt.ini
awk '{ print } /^<\r$/ && !done { printf ">\r\n- plugintyp\r\nDrache\r\n- name\r\nSmaug\r\n- feuer\r\nja\r\n<\r\n"; done = 1 }' \
    "$EXAMPLES/muehle.ini" |
    awk 'BEGIN { n = 0 } /^<\r$/ && n++ == 0 { printf "- lizenz\r\nfrei\r\n; Notiz des Autors\r\n" } { print }' >"$file"
grep -q $'^- lizenz\r$' "$file" && grep -q $'^Drache\r$' "$file" || fail "the test file was not made"
sed 's/^1\.2\r$/2.0\r/' "$file" >"$work/expected.ini"
cmp -s "$file" "$work/expected.ini" && fail "the version line was not found in the test file"

start_app "$file"
wait_for "$WAIT" has_other_window || fail "opening a file with unknown content reported nothing"
focus "$(other_window)"
xdotool key Return
wait_for "$WAIT" no_other_window || fail "the report did not close"

type_version 2.0
xdotool key ctrl+s
sync_app
no_other_window || fail "a save that drops nothing asked a question"
cmp "$file" "$work/expected.ini" || fail "the saved file is not the file read with the version typed"
close_main
expect_exit 0
echo "passed"
