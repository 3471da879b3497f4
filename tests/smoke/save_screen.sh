#!/usr/bin/env bash
# Plays the installed sample game in a real window on a private Xvfb display: on the first
# page that stands still it opens the save screen with the button bar's save button, saves
# into the first slot and answers yes, goes back to the game and plays on two pages, then opens
# the load screen (F3), loads that slot, and finds the saved page's text in the message window
# again.
# Every click is a tap: press and release within one frame.
# The screenshots are kept in OUTPUT-FOLDER as save_screen_*.png.
# Usage: save_screen.sh PROGRAM INSTALL-FILE OUTPUT-FOLDER
set -u
program=$1 install_file=$2 output=$3
workdir=$(mktemp -d)
xvfb_pid= pid=

. "$(dirname "$0")/private_display.sh"
. "$(dirname "$0")/settled_page.sh"
copy_installed_game "$install_file" "$workdir"
clean_up_on_exit "$workdir"
start_private_display "$workdir" 1280x1024x24 || exit 1
start_game_in_window "$program" "$workdir" || exit 1
start_new_game "$workdir/title.png" || exit 1

# The red of one pixel of a screenshot, 0..255.
red_at() {
    convert "$1" -crop "1x1+$2+$3" +repage -format '%[fx:round(255*u.r)]' info:
}
# Waits until the save/load screen shows: the tab of its first page is drawn selected (red).
wait_for_screen() {
    local shot=$workdir/screen.png
    for _ in $(seq 40); do
        sleep 0.25
        import -window "$window" "$shot"
        [ "$(red_at "$shot" 335 80)" -gt 120 ] && [ "$(red_at "$shot" 30 300)" -lt 80 ] && return 0
    done
    return 1
}
tap() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# The first slot, then yes in the box that asks.
choose_first_slot() {
    tap 140 260
    sleep 1
    import -window "$window" "$output/save_screen_$1_question.png"
    tap 415 388
    sleep 1.5
}

saved=$workdir/saved.png later=$workdir/later.png loaded=$workdir/loaded.png
shoot_settled_page "$saved" || { echo "no page stood still"; exit 1; }
cp "$saved" "$output/save_screen_1_saved_page.png"

# The bar's save button: the bar stands at (932, 536), the button 4 px in and 60 px down, 80 x 24.
tap 976 608
wait_for_screen || { echo "the save screen did not open"; exit 1; }
choose_first_slot save
import -window "$window" "$output/save_screen_2_save_screen.png"
[ -f "$workdir/game/save/save0.sav" ] || { echo "nothing was saved"; exit 1; }
xdotool mousemove --window "$window" 600 300 click 3
sleep 1.5

for _ in 1 2; do
    tap 600 300
    sleep 1
    shoot_settled_page "$later" || { echo "the game did not go on after the save screen"; exit 1; }
done
cp "$later" "$output/save_screen_3_later_page.png"
[ "$(differing_pixels "$saved" "$later")" -gt 100 ] || { echo "the game did not move on"; exit 1; }

xdotool key --window "$window" F3
wait_for_screen || { echo "the load screen did not open"; exit 1; }
import -window "$window" "$output/save_screen_4_load_screen.png"
choose_first_slot load
shoot_settled_page "$loaded" || { echo "no page stood still after the load"; exit 1; }
cp "$loaded" "$output/save_screen_5_loaded_page.png"
same=$(differing_pixels "$saved" "$loaded")
moved=$(differing_pixels "$later" "$loaded")
echo "after the load: $same pixels differ from the saved page, $moved from the later one"
[ "$same" -lt 50 ] || { echo "the saved page did not come back"; exit 1; }
[ "$moved" -gt 100 ] || { echo "the later page is still shown"; exit 1; }
kill -0 "$pid" 2>/dev/null || { echo "the program ended by itself"; cat "$workdir/stderr"; exit 1; }
echo ok
