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
. "$(dirname "$0")/private_display.sh"
prepare_play "$install_file"
play_new_game "$program"

# Points of the sky, clear of the sun, the moon and the stars: the dawn's sky there is about
# 198, the night's about 26.
left_x=40 middle_x=512 right_x=980 sky_y=100

# Shoots as often as it can; keeps the first shot evenly between black and the dawn, and ends
# at the first with the night on the left and the dawn on the right.
shot=$workdir/shot.png cross= mask=
shot_in_mask_wipe() {
    shoot "$shot"
    local left middle right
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
        return 0
    fi
    return 1
}
wait_until 60 0.05 shot_in_mask_wipe
echo "cross-fade: sky brightness left, middle, right $cross"
echo "mask wipe: sky brightness left, middle, right $mask"
[ -n "$cross" ] || { echo "no frame between black and the dawn"; exit 1; }
[ -n "$mask" ] || { echo "no frame with the night on the left and the dawn on the right"; exit 1; }
echo ok
