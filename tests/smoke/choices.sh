#!/usr/bin/env bash
# Plays the sample game in a real window on a private Xvfb display to its list choice by
# clicking where no choice lies, until the screen stays as it is after a click (only an open
# choice ignores such a click). Then it clicks the choice's second line, "夜明けの景色を見る":
# the branch brings the dawn and its text. The screenshots are kept in OUTPUT-FOLDER as
# choice_list.png and choice_picked.png.
# Usage: choices.sh PROGRAM INSTALL-FILE OUTPUT-FOLDER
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
brightness() {
    convert "$1" -crop "1x1+$2+$3" +repage -colorspace Gray -format '%[fx:round(255*u)]' info:
}
differs() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1)" != 0 ]; }
# A point of the sky: the night's is about 26, the dawn's about 198.
sky_x=40 sky_y=100
# The second line of the choice window (at the message window's place, 112,540).
second_x=420 second_y=620

last=$workdir/last.png shot=$workdir/shot.png still=0
shoot "$last"
for _ in $(seq 240); do
    kill -0 "$pid" 2>/dev/null || { echo "the program ended"; cat "$workdir/stderr"; exit 1; }
    xdotool mousemove --window "$window" 900 150 click 1
    sleep 0.4
    shoot "$shot"
    if differs "$shot" "$last"; then still=0; else still=$((still + 1)); fi
    cp "$shot" "$last"
    [ "$still" -ge 4 ] && break
done
[ "$still" -ge 4 ] || { echo "the game never stopped at a choice"; exit 1; }
cp "$shot" "$output/choice_list.png"
night=$(brightness "$shot" $sky_x $sky_y)
echo "at the choice: sky brightness $night"
[ "$night" -lt 60 ] || { echo "the choice is not over the night scene"; exit 1; }

xdotool mousemove --window "$window" $second_x $second_y
sleep 0.3
shoot "$workdir/hover.png"
differs "$workdir/hover.png" "$shot" || { echo "hovering the second line shows no bar"; exit 1; }
xdotool click 1
picked=
for _ in $(seq 40); do
    sleep 0.25
    shoot "$workdir/after.png"
    if [ "$(brightness "$workdir/after.png" $sky_x $sky_y)" -gt 170 ]; then picked=1; break; fi
done
sleep 1.5  # the branch's page comes in a character at a time
shoot "$workdir/after.png"
cp "$workdir/after.png" "$output/choice_picked.png"
[ -n "$picked" ] || { echo "the pick did not bring the dawn"; exit 1; }
# The branch's text in the window: its area differs from the choice's lines.
window_area=800x220+112+540
convert "$shot" -crop $window_area +repage "$workdir/w1.png"
convert "$workdir/after.png" -crop $window_area +repage "$workdir/w2.png"
differs "$workdir/w1.png" "$workdir/w2.png" || { echo "no branch text"; exit 1; }
kill -0 "$pid" 2>/dev/null || { echo "the program ended by itself"; cat "$workdir/stderr"; exit 1; }
echo ok
