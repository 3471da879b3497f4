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
workdir=$(mktemp -d)
xvfb_pid= pid=

. "$(dirname "$0")/private_display.sh"
copy_installed_game "$install_file" "$workdir"
clean_up_on_exit "$workdir"
start_private_display "$workdir" 1280x1024x24 || exit 1
start_game_in_window "$program" "$workdir" || exit 1
start_new_game "$workdir/title.png" || exit 1

# The sample's bar stands at 932, 536; its music button is the seventh, 80 x 24 at 936, 708.
bar_area=88x228+932+536
music_button=80x24+936+708
text_area=570x90+340+552
crop() { convert "$1" -crop "$2" +repage "$3"; }
bright_pixels() {
    convert "$1" -crop "$2" +repage -colorspace Gray -threshold 60% -format '%[fx:round(mean*w*h)]' info:
}
differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
# A screenshot with the mouse away from the bar, once the picture holds still.
shoot_still() {
    local shot=$1 previous=$workdir/previous.png
    xdotool mousemove --window "$window" 600 300
    import -window "$window" "$previous"
    for _ in $(seq 30); do
        sleep 0.5
        import -window "$window" "$shot"
        [ "$(differing "$shot" "$previous")" -eq 0 ] && return 0
        cp "$shot" "$previous"
    done
    return 1
}
tap_music_button() { xdotool mousemove --window "$window" 976 720 click 1; }

first=$workdir/first.png
for _ in $(seq 60); do
    sleep 0.5
    import -window "$window" "$first"
    [ "$(bright_pixels "$first" "$text_area")" -gt 100 ] &&
        [ "$(bright_pixels "$first" "$bar_area")" -gt 200 ] && break
done
shoot_still "$first" || { echo "the first page never held still"; exit 1; }
[ "$(bright_pixels "$first" "$bar_area")" -gt 200 ] || { echo "the bar is not shown"; exit 1; }
cp "$first" "$output/system_buttons_1.png"
echo "bar: $(bright_pixels "$first" "$bar_area") bright pixels"

tap_music_button
muted=$workdir/muted.png
sleep 1
shoot_still "$muted" || { echo "the page after the tap never held still"; exit 1; }
cp "$muted" "$output/system_buttons_2.png"
crop "$first" "$music_button" "$workdir/b1.png"
crop "$muted" "$music_button" "$workdir/b2.png"
crop "$first" "$text_area" "$workdir/t1.png"
crop "$muted" "$text_area" "$workdir/t2.png"
before=$(bright_pixels "$first" "$music_button") after=$(bright_pixels "$muted" "$music_button")
echo "music button: $before bright pixels before the tap, $after after"
[ "$after" -lt "$before" ] || { echo "the music button did not turn grey"; exit 1; }
[ "$(differing "$workdir/t1.png" "$workdir/t2.png")" -eq 0 ] ||
    { echo "the tap on the button reached the page"; exit 1; }

tap_music_button
sleep 1
again=$workdir/again.png
shoot_still "$again" || { echo "the page after the second tap never held still"; exit 1; }
crop "$again" "$music_button" "$workdir/b3.png"
[ "$(differing "$workdir/b1.png" "$workdir/b3.png")" -eq 0 ] ||
    { echo "a second tap did not bring the button back"; exit 1; }
kill -0 "$pid" 2>/dev/null || { echo "the program ended by itself"; cat "$workdir/stderr"; exit 1; }
echo ok
