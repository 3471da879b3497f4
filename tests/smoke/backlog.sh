#!/usr/bin/env bash
# Plays the installed sample game in a real window on a private Xvfb display through its first
# voiced pages, then opens the back log with the wheel: the scroll bar and the newest page's
# voice button must show, Page Up must scroll to an older page, and turning
# the wheel toward the player past the newest page must bring the game back.
# The screenshots are kept in OUTPUT-FOLDER as backlog_open.png and backlog_older.png.
# Usage: backlog.sh PROGRAM INSTALL-FILE OUTPUT-FOLDER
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

shot=$workdir/shot.png last=$workdir/last.png
shoot() { import -window "$window" "$1"; }
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1)" = 0 ]; }
# Shoots until two shots half a second apart are alike: the screen has stopped changing.
settle() {
    shoot "$last"
    for _ in $(seq 60); do
        sleep 0.5
        shoot "$shot"
        same "$shot" "$last" && return 0
        cp "$shot" "$last"
    done
    echo "the screen never stopped changing"; return 1
}
alive() { kill -0 "$pid" 2>/dev/null || { echo "the program ended"; cat "$workdir/stderr"; exit 1; }; }
# The back log's scroll bar stands at the right edge, from 994 to 1017.
bar_colour='srgb(24,28,48)'

wait_for_first_page "$shot" || exit 1  # after the title, the opening's transitions
settle || exit 1  # the first page complete
# Clicks page by page until Ren's voiced page shows (his blue name plate), then once more,
# so that the newest page of the back log is his. Counting clicks would race the page that
# turns by itself after its timed wait.
ren=
for _ in $(seq 8); do
    xdotool mousemove --window "$window" 600 300 click 1
    settle || exit 1
    if [ "$(pixel "$shot" 190 708)" = 'srgb(41,85,143)' ]; then ren=1; break; fi
done
[ -n "$ren" ] || { echo "Ren's page never showed"; exit 1; }
xdotool mousemove --window "$window" 600 300 click 1
settle || exit 1
alive
[ "$(pixel "$shot" 997 400)" != "$bar_colour" ] || { echo "a bar before the back log"; exit 1; }
# The wheel turned away from the player opens the back log on the newest page.
xdotool click 4
settle || exit 1
cp "$shot" "$output/backlog_open.png"
[ "$(pixel "$shot" 997 400)" = "$bar_colour" ] || { echo "no scroll bar: $(pixel "$shot" 997 400)"; exit 1; }
# The newest page, at the top, was voiced: its voice button stands at (196, 55).
[ "$(pixel "$shot" 198 64)" = 'srgb(60,100,180)' ] || { echo "no voice button: $(pixel "$shot" 198 64)"; exit 1; }
opened=$workdir/opened.png
cp "$shot" "$opened"
xdotool key Prior
settle || exit 1
cp "$shot" "$output/backlog_older.png"
same "$shot" "$opened" && { echo "Page Up changed nothing"; exit 1; }
# Toward the player: back to the newest page, then past it, which leaves the back log.
xdotool click 5
sleep 0.3
xdotool click 5
settle || exit 1
[ "$(pixel "$shot" 997 400)" != "$bar_colour" ] || { echo "the back log did not leave"; exit 1; }
alive
echo ok
