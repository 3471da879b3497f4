#!/usr/bin/env bash
# Plays the installed sample game in a real window on a private Xvfb display: waits for the
# first page with the system button bar beside it, taps the bar's music button (press and
# release within one frame, as a touchpad gives it) and checks that the button turns grey,
# that the page did not go on, and that a second tap brings the button back.
# The screenshots are kept in OUTPUT-FOLDER as system_buttons_1.png (the bar) and
# system_buttons_2.png (the music muted).
# Usage: system_buttons.sh PROGRAM INSTALL-FILE OUTPUT-FOLDER
set -u
program=$1 install_file=$2 output=$3
. "$(dirname "$0")/private_display.sh"
prepare_play "$install_file"
play_new_game "$program"

# The sample's bar stands at 932, 536; its music button is the seventh, 80 x 24 at 936, 708.
bar_area=88x228+932+536
music_button=80x24+936+708
# A screenshot with the mouse away from the bar, once the picture holds still.
shoot_still_away() {
    xdotool mousemove --window "$window" 600 300
    shoot_still "$1"
}
# A tap on the music button; returns once the button under the pointer has changed from its
# look in BEFORE and holds still, which is after the tap has been taken.
# Usage: tap_music_button BEFORE
tap_music_button() {
    xdotool mousemove --window "$window" 976 720 click 1
    shoot_until_changed "$1" "$workdir/tapped.png" "$music_button" &&
        shoot_still "$workdir/tapped.png" "$music_button"
}
page_with_bar() {
    shoot "$1"
    [ "$(bright_pixels "$1" "$text_area")" -gt 100 ] && [ "$(bright_pixels "$1" "$bar_area")" -gt 200 ]
}

first=$workdir/first.png
wait_until 30 0.5 page_with_bar "$first"
shoot_still_away "$first" || { echo "the first page never held still"; exit 1; }
before=$(bright_pixels "$first" "$bar_area")
[ "$before" -gt 200 ] || { echo "the bar is not shown"; exit 1; }
cp "$first" "$output/system_buttons_1.png"
echo "bar: $before bright pixels"

before=$(bright_pixels "$first" "$music_button")
tap_music_button "$first"
muted=$workdir/muted.png
shoot_still_away "$muted" || { echo "the page after the tap never held still"; exit 1; }
cp "$muted" "$output/system_buttons_2.png"
after=$(bright_pixels "$muted" "$music_button")
echo "music button: $before bright pixels before the tap, $after after"
[ "$after" -lt "$before" ] || { echo "the music button did not turn grey"; exit 1; }
[ "$(differing_pixels "$first" "$muted" "$text_area")" -eq 0 ] ||
    { echo "the tap on the button reached the page"; exit 1; }

tap_music_button "$muted"
again=$workdir/again.png
shoot_still_away "$again" || { echo "the page after the second tap never held still"; exit 1; }
[ "$(differing_pixels "$first" "$again" "$music_button")" -eq 0 ] ||
    { echo "a second tap did not bring the button back"; exit 1; }
expect_running
echo ok
