#!/usr/bin/env bash
# Plays the sample game's opening in a real window on a private Xvfb display: the first scene
# (a grey dawn) fades in from black over 3 s, then a rule picture wipes it from the left into
# the night. A screenshot in the middle of the cross-fade must be evenly between black and the
# dawn, and one in the middle of the wipe must show the night on the left and the dawn on the
# right. The screenshots are kept in OUTPUT-FOLDER as transition_cross.png and
# transition_mask.png.
# Usage: transitions.sh PROGRAM INSTALL-FILE OUTPUT-FOLDER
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

# Brightness 0..255 of one pixel of a screenshot.
brightness() {
    convert "$1" -crop "1x1+$2+$3" +repage -colorspace Gray -format '%[fx:round(255*u)]' info:
}
# Points of the sky, clear of the sun, the moon and the stars: the dawn's sky there is about
# 198, the night's about 26.
left_x=40 middle_x=512 right_x=980 sky_y=100

shot=$workdir/shot.png cross= mask=
for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || { echo "the program ended"; cat "$workdir/stderr"; exit 1; }
    import -window "$window" "$shot"
    left=$(brightness "$shot" $left_x $sky_y)
    middle=$(brightness "$shot" $middle_x $sky_y)
    right=$(brightness "$shot" $right_x $sky_y)
    if [ -z "$cross" ] && [ "$middle" -gt 40 ] && [ "$middle" -lt 160 ] &&
        [ $((left - right)) -lt 12 ] && [ $((right - left)) -lt 12 ]; then
        cross="$left $middle $right"
        cp "$shot" "$output/transition_cross.png"
    fi
    if [ -n "$cross" ] && [ "$left" -lt 60 ] && [ "$right" -gt 170 ]; then
        mask="$left $middle $right"
        cp "$shot" "$output/transition_mask.png"
        break
    fi
    sleep 0.05
done
echo "cross-fade: sky brightness left, middle, right $cross"
echo "mask wipe: sky brightness left, middle, right $mask"
[ -n "$cross" ] || { echo "no frame between black and the dawn"; exit 1; }
[ -n "$mask" ] || { echo "no frame with the night on the left and the dawn on the right"; exit 1; }
echo ok
