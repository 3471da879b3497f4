#!/usr/bin/env bash
# Plays the sample game's two block wipes in a real window on a private Xvfb display: a start
# script in place of the sample's own shows the night, wipes it into the dawn by rings about
# the centre ("Waip"), then back into the night by the angle about the centre ("Circle"), each
# slowed down to be caught halfway, when the sky must show mixes between the pictures (and,
# in the angle wipe, the old picture where the sweep has not come yet). Each must end on its
# new picture; the second starts three seconds after the first.
# The screenshots are kept in OUTPUT-FOLDER as wipe_rings.png and wipe_angle.png.
# Usage: block_wipes.sh PROGRAM ARCHIVE-TOOL INSTALL-FILE OUTPUT-FOLDER
set -u
program=$1 archive_tool=$2 install_file=$3 output=$4
. "$(dirname "$0")/private_display.sh"
prepare_play "$install_file"

mkdir "$workdir/scripts"
iconv -f UTF-8 -t CP932 <<'SCRIPT' | sed 's/$/\r/' >"$workdir/scripts/main.txt"
<WinOff>
<ImageLoad 0,bg_night.png,0,0>
<Update Cross,200>
<ImageLoad 0,bg_dawn.png,0,0>
<Update Waip,8000>
<TW 3000>
<ImageLoad 0,bg_night.png,0,0>
<Update Circle,6000>
<KW>
SCRIPT
"$archive_tool" pack --packed --slot 0 "$workdir/game/arc/script.arc" \
    "$workdir/scripts/main.txt" >/dev/null || exit 1

play_new_game "$program"

# Two rows of sky points, clear of the sun, the moon and the stars of both pictures: the dawn's
# sky there is about 200, the night's below 40.
points="40,30 200,30 360,30 600,30 760,30 980,30 40,120 120,120 360,120 560,120 640,120 980,120"
shot=$workdir/shot.png
# Sets dark, bright and mixed to the sky points near the night, near the dawn and between.
count_sky() {
    local format= point value
    for point in $points; do
        format="$format%[fx:round(255*p{$point})] "
    done
    dark=0 bright=0 mixed=0
    for value in $(convert "$1" -colorspace Gray -format "$format" info:); do
        if [ "$value" -lt 45 ]; then
            dark=$((dark + 1))
        elif [ "$value" -gt 180 ]; then
            bright=$((bright + 1))
        else
            mixed=$((mixed + 1))
        fi
    done
}
all_dark() { shoot "$shot"; count_sky "$shot"; [ "$dark" -eq 12 ]; }
all_bright() { shoot "$shot"; count_sky "$shot"; [ "$bright" -eq 12 ]; }
# Halfway through the ring wipe the sky, far from the centre, is mixed all over; halfway
# through the angle wipe the sweep has mixed several points and left others old.
rings_halfway() {
    shoot "$shot"
    count_sky "$shot"
    [ "$mixed" -ge 10 ]
}
angle_halfway() {
    shoot "$shot"
    count_sky "$shot"
    [ "$mixed" -ge 3 ] && [ "$bright" -ge 1 ]
}

wait_until 30 0.1 rings_halfway || { echo "no frame of the ring wipe between the pictures"; exit 1; }
cp "$shot" "$output/wipe_rings.png"
echo "ring wipe: sky points dark $dark, mixed $mixed, bright $bright"
wait_until 30 0.1 all_bright || { echo "the ring wipe never ended on the dawn: $dark, $mixed, $bright"; exit 1; }
wait_until 30 0.1 angle_halfway || { echo "no frame of the angle wipe between the pictures"; exit 1; }
cp "$shot" "$output/wipe_angle.png"
echo "angle wipe: sky points dark $dark, mixed $mixed, bright $bright"
wait_until 30 0.1 all_dark || { echo "the angle wipe never ended on the night: $dark, $mixed, $bright"; exit 1; }
expect_running
echo ok
