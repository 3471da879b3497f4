#!/usr/bin/env bash
# Plays the sample game in a real window on a private Xvfb display to its list choice, which
# writes the choice save "save_sel.sav". It picks the first line, "このまま夜を眺める", whose
# page tells the player that F9 goes back to the choice; F9 loads the choice save, and the
# choice stands on the screen again as it was. The screenshots are kept in OUTPUT-FOLDER as
# save_at_choice.png, save_after_pick.png and save_loaded.png.
# Usage: save_load.sh PROGRAM INSTALL-FILE OUTPUT-FOLDER
set -u
program=$1 install_file=$2 output=$3
workdir=$(mktemp -d)
xvfb_pid= pid=

. "$(dirname "$0")/private_display.sh"
copy_installed_game "$install_file" "$workdir"
clean_up_on_exit "$workdir"
start_private_display "$workdir" 1280x1024x24 || exit 1
start_game_in_window "$program" "$workdir" || exit 1
start_new_game "$workdir/title.png" || exit 1

shoot() { import -window "$window" "$1"; }
differs() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1)" != 0 ]; }
# The pixels of the message window's area that differ between two screenshots.
window_area=800x220+112+540
window_difference() {
    convert "$1" -crop $window_area +repage "$workdir/a.png"
    convert "$2" -crop $window_area +repage "$workdir/b.png"
    compare -metric AE -fuzz 8% "$workdir/a.png" "$workdir/b.png" null: 2>&1 | cut -d' ' -f1
}
# Clicks away from any choice until the screen stays as it is (only an open choice ignores
# such a click), then leaves the last screenshot in $shot.
shot=$workdir/shot.png
wait_until_still() {
    local last=$workdir/last.png still=0
    shoot "$last"
    for _ in $(seq "$1"); do
        kill -0 "$pid" 2>/dev/null || { echo "the program ended"; cat "$workdir/stderr"; exit 1; }
        xdotool mousemove --window "$window" 900 150 click 1
        sleep 0.4
        shoot "$shot"
        if differs "$shot" "$last"; then still=0; else still=$((still + 1)); fi
        cp "$shot" "$last"
        [ "$still" -ge 4 ] && return 0
    done
    return 1
}
# The first line of the choice window (at the message window's place, 112,540).
first_x=420 first_y=585

wait_until_still 240 || { echo "the game never stopped at a choice"; exit 1; }
cp "$shot" "$output/save_at_choice.png"
[ -s "$workdir/game/save/save_sel.sav" ] || { echo "the choice wrote no save_sel.sav"; exit 1; }

xdotool mousemove --window "$window" $first_x $first_y
sleep 0.3
xdotool click 1
sleep 2  # the branch's page comes in a character at a time
xdotool mousemove --window "$window" 900 150
sleep 0.3
shoot "$workdir/picked.png"
cp "$workdir/picked.png" "$output/save_after_pick.png"
[ "$(window_difference "$shot" "$workdir/picked.png")" -gt 500 ] ||
    { echo "the pick did not leave the choice"; exit 1; }

xdotool key --window "$window" F9
loaded=
for _ in $(seq 40); do
    sleep 0.25
    shoot "$workdir/loaded.png"
    if [ "$(window_difference "$shot" "$workdir/loaded.png")" -lt 200 ]; then loaded=1; break; fi
done
cp "$workdir/loaded.png" "$output/save_loaded.png"
[ -n "$loaded" ] || { echo "F9 did not bring the choice back"; exit 1; }
kill -0 "$pid" 2>/dev/null || { echo "the program ended by itself"; cat "$workdir/stderr"; exit 1; }
echo ok
