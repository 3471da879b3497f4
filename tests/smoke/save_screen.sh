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
. "$(dirname "$0")/private_display.sh"
prepare_play "$install_file"
play_new_game "$program"

# Whether the save/load screen shows: the tab of its first page is drawn selected (red).
save_screen_shown() {
    [ "$(pixel_red "$1" 335 80)" -gt 120 ] && [ "$(pixel_red "$1" 30 300)" -lt 80 ]
}
screen=$workdir/screen.png
shot_shows_save_screen() { shoot "$screen" && save_screen_shown "$screen"; }
shot_without_save_screen() { shoot "$screen" && ! save_screen_shown "$screen"; }
wait_for_screen() { wait_until 30 0.25 shot_shows_save_screen; }
wait_for_screen_gone() {
    wait_until 30 0.25 shot_without_save_screen && return 0
    echo "the save/load screen stayed"; return 1
}
tap() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# The first slot, then yes in the box that asks.
choose_first_slot() {
    tap 140 260
    wait_for_question "$output/save_screen_$1_question.png" || exit 1
    answer_yes
}

saved=$workdir/saved.png later=$workdir/later.png loaded=$workdir/loaded.png
shoot_settled_page "$saved" || { echo "no page stood still"; exit 1; }
cp "$saved" "$output/save_screen_1_saved_page.png"

# The bar's save button: the bar stands at (932, 536), the button 4 px in and 60 px down, 80 x 24.
tap 976 608
wait_for_screen || { echo "the save screen did not open"; exit 1; }
choose_first_slot save
wait_until 30 0.1 test -f "$workdir/game/save/save0.sav" || { echo "nothing was saved"; exit 1; }
wait_for_question_gone "$screen" || exit 1
shoot_still "$screen" && cp "$screen" "$output/save_screen_2_save_screen.png"
xdotool mousemove --window "$window" 600 300 click 3
wait_for_screen_gone || exit 1

page=$saved
for _ in 1 2; do
    tap 600 300
    shoot_until_changed "$page" "$later" "$text_area" ||
        { echo "the game did not go on after the save screen"; exit 1; }
    shoot_settled_page "$later" || { echo "the game did not go on after the save screen"; exit 1; }
    page=$workdir/page.png
    cp "$later" "$page"
done
cp "$later" "$output/save_screen_3_later_page.png"
[ "$(differing_pixels "$saved" "$later" "$text_area")" -gt 100 ] || { echo "the game did not move on"; exit 1; }

xdotool key --window "$window" F3
wait_for_screen || { echo "the load screen did not open"; exit 1; }
cp "$screen" "$output/save_screen_4_load_screen.png"
choose_first_slot load
wait_for_screen_gone || exit 1
shoot_settled_page "$loaded" || { echo "no page stood still after the load"; exit 1; }
cp "$loaded" "$output/save_screen_5_loaded_page.png"
same=$(differing_pixels "$saved" "$loaded" "$text_area")
moved=$(differing_pixels "$later" "$loaded" "$text_area")
echo "after the load: $same pixels differ from the saved page, $moved from the later one"
[ "$same" -lt 50 ] || { echo "the saved page did not come back"; exit 1; }
[ "$moved" -gt 100 ] || { echo "the later page is still shown"; exit 1; }
expect_running
echo ok
