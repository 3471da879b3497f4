#!/usr/bin/env bash
# Plays the sample game's layered scene in a real window on a private Xvfb display: a start
# script in place of the sample's own puts the background, the two characters and the zoom
# layer up and jumps to the weather pages of "scene.txt". It takes a screenshot of the rain,
# then clicks to the snow and to the leaves and shoots each. The scene must show the sky and
# a character, the weather must move, and each click must change it.
# The screenshots are kept in OUTPUT-FOLDER as scene_rain.png, scene_snow.png, scene_leaf.png.
# Usage: layered_scene.sh PROGRAM ARCHIVE-TOOL STAGED-SCRIPTS INSTALL-FILE OUTPUT-FOLDER
set -u
program=$1 archive_tool=$2 staged=$3 install_file=$4 output=$5
. "$(dirname "$0")/private_display.sh"
prepare_play "$install_file"

# The start script, in the game's Shift-JIS with CR LF, packed with the staged scene.
mkdir "$workdir/scripts"
iconv -f UTF-8 -t CP932 <<'SCRIPT' | sed 's/$/\r/' >"$workdir/scripts/main.txt"
<WinPos 112,540>
<WinMsgHome 230,20>
<WinFrame ON,ON>
<ImageLoad 0,bg.bmp,0,0>
<ImageLoad 1,aoi_stand.png,左>
<ImageLoad 2,ren_stand.png,右>
<ImageFade 0,2,ON>
<ZoomSrc 0,60,380,240,180>
<ZoomDst 0,700,40,288,216>
<ZoomVisible 0,ON>
<Jump scene.txt,weather>
SCRIPT
cp "$staged/scene.txt" "$workdir/scripts/"
"$archive_tool" pack --packed --slot 0 "$workdir/game/arc/script.arc" \
    "$workdir/scripts/main.txt" "$workdir/scripts/scene.txt" >/dev/null || exit 1

play_new_game "$program"

sky=600x280+0+0
# Waits until the scene is up (a bright sky) and moving; leaves the last shot in $1.
shoot_moving_scene() {
    shoot "$workdir/previous.png"
    wait_until 30 0 scene_moving "$1"
}
scene_moving() {
    sleep 0.5
    shoot "$1"
    [ "$(mean_brightness "$1" "$sky")" -gt 30 ] &&
        [ "$(differing_pixels "$1" "$workdir/previous.png" "$sky")" -gt 200 ] && return 0
    cp "$1" "$workdir/previous.png"
    return 1
}

previous=
for weather in rain snow leaf; do
    shot=$workdir/$weather.png
    shoot_moving_scene "$shot" || { echo "the $weather never moved over the scene"; exit 1; }
    cp "$shot" "$output/scene_$weather.png"
    echo "$weather: sky brightness $(mean_brightness "$shot" "$sky"), $(differing_pixels "$shot" "$workdir/previous.png" "$sky") sky pixels moving"
    if [ -n "$previous" ]; then
        changed=$(differing_pixels "$shot" "$previous" "$sky")
        [ "$changed" -gt 1000 ] || { echo "the click did not change the weather"; exit 1; }
    fi
    previous=$shot
    xdotool mousemove --window "$window" 600 300 click 1
done

# Aoi's dress above the message window, on the left column: red stands out.
read -r r g b <<<"$(pixel_rgb "$workdir/rain.png" 256 470)"
echo "dress pixel: $r $g $b"
[ "$r" -gt "$g" ] && [ "$r" -gt 150 ] || { echo "the left character is not shown"; exit 1; }
expect_running
echo ok
