#!/usr/bin/env bash
# Plays the sample game in a real window on a private Xvfb display to its list choice by
# clicking where no choice lies, until the screen stays as it is after a click (only an open
# choice ignores such a click). Then it clicks the choice's second line, "夜明けの景色を見る":
# the branch brings the dawn and its text. The screenshots are kept in OUTPUT-FOLDER as
# choice_list.png and choice_picked.png.
# Usage: choices.sh PROGRAM INSTALL-FILE OUTPUT-FOLDER
set -u
program=$1 install_file=$2 output=$3
. "$(dirname "$0")/private_display.sh"
prepare_play "$install_file"
play_new_game "$program"

# A point of the sky: the night's is about 26, the dawn's about 198.
sky_x=40 sky_y=100
# The second line of the choice window (at the message window's place, 112,540).
second_x=420 second_y=620

shot=$workdir/shot.png hover=$workdir/hover.png after=$workdir/after.png
click_to_choice "$shot" || exit 1
cp "$shot" "$output/choice_list.png"
night=$(brightness "$shot" $sky_x $sky_y)
echo "at the choice: sky brightness $night"
[ "$night" -lt 60 ] || { echo "the choice is not over the night scene"; exit 1; }

xdotool mousemove --window "$window" $second_x $second_y
shoot_until_changed "$shot" "$hover" || { echo "hovering the second line shows no bar"; exit 1; }
xdotool click 1
dawn() { shoot "$after" && [ "$(brightness "$after" $sky_x $sky_y)" -gt 170 ]; }
wait_until 30 0.25 dawn || { cp "$after" "$output/choice_picked.png"; echo "the pick did not bring the dawn"; exit 1; }
# The branch's page comes in a character at a time.
shoot_settled_page "$after" || { echo "the branch's page never settled"; exit 1; }
cp "$after" "$output/choice_picked.png"
# The branch's text in the window: its area differs from the choice's lines.
window_area=800x220+112+540
differs "$shot" "$after" "$window_area" || { echo "no branch text"; exit 1; }
expect_running
echo ok
