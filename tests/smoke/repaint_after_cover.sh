#!/usr/bin/env bash
# The game shows an unchanged page without presenting it again; a window laid over it and taken
# away again must still leave the page exactly as it was. Plays the installed sample game in a
# real window on a private Xvfb display, waits on the first page, covers most of the window with
# another one, uncovers it and compares screenshots taken before and after; both are kept in
# OUTPUT-FOLDER as repaint_before.png and repaint_after.png.
# Usage: repaint_after_cover.sh PROGRAM INSTALL-FILE OUTPUT-FOLDER
set -u
program=$1 install_file=$2 output=$3
. "$(dirname "$0")/private_display.sh"
prepare_play "$install_file"
play_new_game "$program"
# The page settles once two screenshots a second apart agree.
before=$workdir/before.png covered=$workdir/covered.png after=$workdir/after.png
shoot_still "$before" "" 1 || { echo "the page never settled"; exit 1; }
cp "$before" "$output/repaint_before.png"
xmessage -geometry 900x700+150+100 "a window over the game" 2>/dev/null &
other_pids=$!
shoot_until_changed "$before" "$covered" || { echo "the cover never showed"; exit 1; }
kill "$other_pids"
# A page not repainted keeps the cover's picture: the limit is what fails it.
page_back() { shoot "$after" && ! differs "$before" "$after"; }
wait_until 30 0.25 page_back
changed=$(differing_pixels "$before" "$after")
cp "$after" "$output/repaint_after.png"
echo "$changed pixels differ after the cover was taken away"
[ "$changed" -eq 0 ] || exit 1
echo ok
