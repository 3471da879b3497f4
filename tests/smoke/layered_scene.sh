#!/usr/bin/env bash
# Plays the sample game's layered scene in a real window on a private Xvfb display: a start
# script in place of the sample's own puts the background, the two characters and the zoom
# layer up and jumps to the weather pages of "scene.txt". It takes a screenshot of the rain,
# then clicks to the snow and to the leaves and shoots each. The scene must show the sky and
# a character, the weather must move, and each click must change it.
# The screenshots are kept in OUTPUT-FOLDER as scene_rain.png, scene_snow.png, scene_leaf.png.
# Usage: layered_scene.sh PROGRAM ARCHIVE-TOOL INSTALL-FILE STAGED-SCRIPTS OUTPUT-FOLDER
set -u
program=$1 archive_tool=$2 install_file=$3 staged=$4 output=$5
workdir=$(mktemp -d)
xvfb_pid= pid=

. "$(dirname "$0")/private_display.sh"
clean_up_on_exit "$workdir"
copy_installed_game "$install_file" "$workdir"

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

start_private_display "$workdir" 1280x1024x24 || exit 1
export SORVELT_INSTALL_FILE=$workdir/install.ini
export XDG_RUNTIME_DIR=$workdir
"$program" 2>"$workdir/stderr" &
pid=$!
wait_for_window "$pid" "$workdir" || exit 1
start_new_game "$workdir/title.png" || exit 1

sky=600x280+0+0
# The mean brightness (0 to 100) of the sky, and the sky pixels two shots do not share.
sky_brightness() {
    convert "$1" -crop "$sky" +repage -colorspace Gray -format '%[fx:round(mean*100)]' info:
}
sky_changes() {
    convert "$1" -crop "$sky" +repage "$1.sky.png"
    convert "$2" -crop "$sky" +repage "$2.sky.png"
    compare -metric AE "$1.sky.png" "$2.sky.png" null: 2>&1 | cut -d' ' -f1
}
# Waits until the scene is up (a bright sky) and moving; leaves the last shot in $1.
shoot_moving_scene() {
    local shot=$1 previous=$workdir/previous.png
    import -window "$window" "$previous"
    for _ in $(seq 60); do
        sleep 0.5
        import -window "$window" "$shot"
        if [ "$(sky_brightness "$shot")" -gt 30 ] && [ "$(sky_changes "$shot" "$previous")" -gt 200 ]; then
            return 0
        fi
        cp "$shot" "$previous"
    done
    return 1
}
# The red, green and blue of one pixel of a shot.
pixel() {
    convert "$1" -format "%[fx:round(255*u.p{$2,$3}.r)] %[fx:round(255*u.p{$2,$3}.g)] %[fx:round(255*u.p{$2,$3}.b)]" info:
}

previous=
for weather in rain snow leaf; do
    shot=$workdir/$weather.png
    shoot_moving_scene "$shot" || { echo "the $weather never moved over the scene"; cat "$workdir/stderr"; exit 1; }
    cp "$shot" "$output/scene_$weather.png"
    echo "$weather: sky brightness $(sky_brightness "$shot"), $(sky_changes "$shot" "$workdir/previous.png") sky pixels moving"
    if [ -n "$previous" ]; then
        changed=$(sky_changes "$shot" "$previous")
        [ "$changed" -gt 1000 ] || { echo "the click did not change the weather"; exit 1; }
    fi
    previous=$shot
    xdotool mousemove --window "$window" 600 300 click 1
done

# Aoi's dress above the message window, on the left column: red stands out.
read -r r g b <<<"$(pixel "$workdir/rain.png" 256 470)"
echo "dress pixel: $r $g $b"
[ "$r" -gt "$g" ] && [ "$r" -gt 150 ] || { echo "the left character is not shown"; exit 1; }
kill -0 "$pid" 2>/dev/null || { echo "the program ended by itself"; cat "$workdir/stderr"; exit 1; }
echo ok
