#!/usr/bin/env bash
# Plays the sample game in a real window on a private Xvfb display to its list choice, which
# writes the choice save "save_sel.sav". It picks the first line, "このまま夜を眺める", whose
# page tells the player that F9 goes back to the choice; F9 loads the choice save, and the
# choice stands on the screen again as it was. The screenshots are kept in OUTPUT-FOLDER as
# save_at_choice.png, save_after_pick.png and save_loaded.png.
# Usage: save_load.sh PROGRAM INSTALL-FILE OUTPUT-FOLDER
set -u
program=$1 install_file=$2 output=$3
. "$(dirname "$0")/private_display.sh"
prepare_play "$install_file"
play_new_game "$program"

# The pixels of the message window's area that differ between two screenshots.
window_area=800x220+112+540
window_difference() { differing_pixels "$1" "$2" "$window_area" 8%; }
window_differs_by_more() {  # SHOT REFERENCE PIXELS
    shoot "$1" && [ "$(window_difference "$2" "$1")" -gt "$3" ]
}
window_differs_by_less() {  # SHOT REFERENCE PIXELS
    shoot "$1" && [ "$(window_difference "$2" "$1")" -lt "$3" ]
}
# The first line of the choice window (at the message window's place, 112,540).
first_x=420 first_y=585

shot=$workdir/shot.png hover=$workdir/hover.png picked=$workdir/picked.png
click_to_choice "$shot" || exit 1
cp "$shot" "$output/save_at_choice.png"
[ -s "$workdir/game/save/save_sel.sav" ] || { echo "the choice wrote no save_sel.sav"; exit 1; }

# The pick is seen as the choice's lines leaving the window under the pointer; the shot to
# judge it by is taken with the pointer away, as the choice's was.
xdotool mousemove --window "$window" $first_x $first_y
shoot_until_changed "$shot" "$hover"
xdotool click 1
wait_until 30 0.25 window_differs_by_more "$picked" "$hover" 500
xdotool mousemove --window "$window" 900 150
shoot_settled_page "$picked" || { echo "the page after the pick never settled"; exit 1; }
cp "$picked" "$output/save_after_pick.png"
[ "$(window_difference "$shot" "$picked")" -gt 500 ] ||
    { echo "the pick did not leave the choice"; exit 1; }

xdotool key --window "$window" F9
loaded=$workdir/loaded.png
wait_until 30 0.25 window_differs_by_less "$loaded" "$shot" 200
status=$?
cp "$loaded" "$output/save_loaded.png"
[ "$status" -eq 0 ] || { echo "F9 did not bring the choice back"; exit 1; }
expect_running
echo ok
