#!/usr/bin/env bash
# Plays the installed sample game in a real window on a private Xvfb display: waits for the
# first page to be shown, takes a screenshot of the window, taps the button, and takes another
# once the next page is shown. The message window must hold rendered text, and the text must
# change.
# The two screenshots are kept in OUTPUT-FOLDER as first_page_1.png and first_page_2.png.
# Usage: first_page.sh PROGRAM INSTALL-FILE OUTPUT-FOLDER
set -u
program=$1 install_file=$2 output=$3
. "$(dirname "$0")/private_display.sh"
prepare_play "$install_file"
play_new_game "$program"

first=$workdir/first.png second=$workdir/second.png
shoot_settled_page "$first" || { echo "the first page never appeared"; exit 1; }
cp "$first" "$output/first_page_1.png"
echo "first page: $(bright_pixels "$first" "$text_area") bright pixels in the text area"

# A tap, as a touchpad gives it: press and release within one frame (12 ms apart).
xdotool mousemove --window "$window" 600 300 click 1
shoot_until_changed "$first" "$second" "$text_area" 100
shoot_settled_page "$second" || { echo "the page after the click never settled"; exit 1; }
cp "$second" "$output/first_page_2.png"
changed=$(differing_pixels "$first" "$second" "$text_area")
echo "second page: $(bright_pixels "$second" "$text_area") bright pixels, $changed pixels changed"
[ "$changed" -gt 100 ] || { echo "the text did not change after the click"; exit 1; }
expect_running
echo ok
