#!/usr/bin/env bash
# Plays the installed sample game to its first page in a real window on a private Xvfb display
# and ends it the orderly way, so that the pictures it showed are kept as seen; then starts it
# again, opens the CG gallery from the title's extra page, opens the unlocked picture entry,
# walks through its two pictures back to the page and leaves to the title with a right click.
# The screenshots are kept in OUTPUT-FOLDER as gallery_page.png, gallery_picture.png and
# gallery_back.png.
# Usage: gallery.sh PROGRAM INSTALL-FILE OUTPUT-FOLDER
set -u
program=$1 install_file=$2 output=$3
. "$(dirname "$0")/private_display.sh"
prepare_play "$install_file"

shot=$workdir/shot.png
# Waits up to 30 s for `$@` to hold on a fresh screenshot in shot.
wait_for() { wait_until 30 0.25 shot_holds "$@"; }
shot_holds() { shoot "$shot" && "$@"; }
# SIGTERM closes the program the orderly way, which keeps what it has seen.
end_program() {
    kill -TERM "$pid"
    expect_clean_exit 30 SIGTERM
}
near() {  # near R G B TARGET-R TARGET-G TARGET-B: each within 16
    local d
    for d in $(($1 - $4)) $(($2 - $5)) $(($3 - $6)); do [ "${d#-}" -le 16 ] || return 1; done
}
# The first entry of the gallery's grid, and a point of the sky of the dawn and night pictures.
entry_x=305 entry_y=216 sky_x=40 sky_y=100
# The first entry shows the sample's blue thumbnail when unlocked (a placeholder is near black).
entry_unlocked() { near $(pixel_rgb "$shot" $entry_x $entry_y) 60 110 170; }
sky_bright() { [ "$(brightness "$shot" $sky_x $sky_y)" -gt 170 ]; }
sky_dark() { [ "$(brightness "$shot" $sky_x $sky_y)" -lt 60 ]; }
# The title's extra page has the dark gallery button where the main page has none.
extra_page_shown() {
    [ "$(pixel_red "$shot" 780 444)" -lt 70 ] && [ "$(pixel_red "$shot" 100 700)" -gt 150 ]
}

# First run: the first page shows the dawn and the night, which the game keeps as seen.
play_new_game "$program"
wait_for_first_page "$shot" || exit 1
end_program
echo "first run ended at the first page"

# Second run: the title's extra page, then the gallery.
start_game_in_window "$program" "$workdir" || exit 1
reach_title_menu "$shot" || exit 1
xdotool mousemove --window "$window" 512 592 click 1  # the extra page
wait_for extra_page_shown || { echo "no extra page"; cp "$shot" "$output/gallery_missing.png"; exit 1; }
xdotool mousemove --window "$window" 780 424 click 1  # the CG gallery
wait_for entry_unlocked || {
    echo "no unlocked entry in the gallery"; cp "$shot" "$output/gallery_page.png"; exit 1
}
shoot_still "$shot"
cp "$shot" "$output/gallery_page.png"
echo "gallery page shown"

xdotool mousemove --window "$window" $entry_x $entry_y click 1
wait_for sky_bright || {
    echo "the dawn picture never showed"; cp "$shot" "$output/gallery_picture.png"; exit 1
}
shoot_still "$shot"  # the fade into the picture ends
cp "$shot" "$output/gallery_picture.png"
xdotool click 1
wait_for sky_dark || { echo "the night picture did not follow"; exit 1; }
xdotool click 1
wait_for entry_unlocked || { echo "the walk did not return to the page"; exit 1; }
shoot_still "$shot"
cp "$shot" "$output/gallery_back.png"
echo "back on the gallery page"

xdotool click 3
wait_for extra_page_shown || { echo "the right click did not return to the title"; exit 1; }
end_program
echo ok
