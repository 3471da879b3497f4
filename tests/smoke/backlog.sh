#!/usr/bin/env bash
# Plays the installed sample game in a real window on a private Xvfb display through its first
# voiced pages, then opens the back log with the wheel: the scroll bar and the newest page's
# voice button must show, Page Up must scroll to an older page, and turning
# the wheel toward the player past the newest page must bring the game back.
# The screenshots are kept in OUTPUT-FOLDER as backlog_open.png and backlog_older.png.
# Usage: backlog.sh PROGRAM INSTALL-FILE OUTPUT-FOLDER
set -u
program=$1 install_file=$2 output=$3
. "$(dirname "$0")/private_display.sh"
prepare_play "$install_file"
play_new_game "$program"

shot=$workdir/shot.png before=$workdir/before.png
# Shoots until the screen has stopped changing.
settle() { shoot_still "$shot" || { echo "the screen never stopped changing"; exit 1; }; }
# An input, then the change it makes, once it has stopped changing; the shot before the input is
# in before. Usage: settle_after COMMAND...
settle_after() {
    cp "$shot" "$before"
    "$@"
    shoot_until_changed "$before" "$shot" || { echo "nothing changed after $*"; exit 1; }
    settle
}
# The back log's scroll bar stands at the right edge, from 994 to 1017.
bar_colour='srgb(24,28,48)'

wait_for_first_page "$shot" || exit 1  # after the title, the opening's transitions
settle  # the first page complete
# Clicks page by page until Ren's voiced page shows (his blue name plate), then once more,
# so that the newest page of the back log is his. Counting clicks would race the page that
# turns by itself after its timed wait.
ren=
for _ in $(seq 8); do
    settle_after xdotool mousemove --window "$window" 600 300 click 1
    if [ "$(pixel "$shot" 190 708)" = 'srgb(41,85,143)' ]; then ren=1; break; fi
done
[ -n "$ren" ] || { echo "Ren's page never showed"; exit 1; }
settle_after xdotool mousemove --window "$window" 600 300 click 1
expect_running
[ "$(pixel "$shot" 997 400)" != "$bar_colour" ] || { echo "a bar before the back log"; exit 1; }
# The wheel turned away from the player opens the back log on the newest page.
settle_after xdotool click 4
cp "$shot" "$output/backlog_open.png"
[ "$(pixel "$shot" 997 400)" = "$bar_colour" ] || { echo "no scroll bar: $(pixel "$shot" 997 400)"; exit 1; }
# The newest page, at the top, was voiced: its voice button stands at (196, 55).
[ "$(pixel "$shot" 198 64)" = 'srgb(60,100,180)' ] || { echo "no voice button: $(pixel "$shot" 198 64)"; exit 1; }
opened=$workdir/opened.png
cp "$shot" "$opened"
settle_after xdotool key Prior
cp "$shot" "$output/backlog_older.png"
differs "$shot" "$opened" || { echo "Page Up changed nothing"; exit 1; }
# Toward the player: back to the newest page, then past it, which leaves the back log.
settle_after xdotool click 5
settle_after xdotool click 5
[ "$(pixel "$shot" 997 400)" != "$bar_colour" ] || { echo "the back log did not leave"; exit 1; }
expect_running
echo ok
