#!/usr/bin/env bash
# The game shows an unchanged page without presenting it again; a window laid over it and taken
# away again must still leave the page exactly as it was. Plays the installed sample game in a
# real window on a private Xvfb display, waits on the first page, covers most of the window with
# another one, uncovers it and compares screenshots taken before and after; both are kept in
# OUTPUT-FOLDER as repaint_before.png and repaint_after.png.
# Usage: repaint_after_cover.sh PROGRAM INSTALL-FILE OUTPUT-FOLDER
set -u
program=$1 install_file=$2 output=$3
workdir=$(mktemp -d)
xvfb_pid= pid= cover=
. "$(dirname "$0")/private_display.sh"
clean_up_on_exit "$workdir"
start_private_display "$workdir" 1280x1024x24 || exit 1
copy_installed_game "$install_file" "$workdir"
start_game_in_window "$program" "$workdir" || exit 1
start_new_game "$workdir/title.png" || exit 1
# The page settles once two screenshots a second apart agree.
before=$workdir/before.png
import -window "$window" "$before"
for _ in $(seq 30); do
    sleep 1
    import -window "$window" "$workdir/now.png"
    [ "$(compare -metric AE "$before" "$workdir/now.png" null: 2>&1 | cut -d' ' -f1)" -eq 0 ] && break
    cp "$workdir/now.png" "$before"
done
xmessage -geometry 900x700+150+100 "a window over the game" 2>/dev/null &
cover=$!
sleep 1.5
kill "$cover"
sleep 1.5
after=$workdir/after.png
import -window "$window" "$after"
changed=$(compare -metric AE "$before" "$after" null: 2>&1 | cut -d' ' -f1)
cp "$before" "$output/repaint_before.png"
cp "$after" "$output/repaint_after.png"
echo "$changed pixels differ after the cover was taken away"
[ "$changed" -eq 0 ] || exit 1
echo ok
