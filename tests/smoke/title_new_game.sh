#!/usr/bin/env bash
# Plays the installed sample game the way a player starts it, in a real window on a private
# Xvfb display: the program opens on the title, taps skip its opening to the menu, a click on
# "new game" starts the game, its first page shows, the window's close box asks the quit
# question and a click on yes ends the program with exit code 0.
# The screenshots of the menu and the first page are kept in OUTPUT-FOLDER as title_menu.png
# and title_first_page.png.
# Usage: title_new_game.sh PROGRAM SEND-CLOSE-REQUEST INSTALL-FILE OUTPUT-FOLDER
set -u
program=$1 send_close_request=$2 install_file=$3 output=$4
. "$(dirname "$0")/private_display.sh"
prepare_play "$install_file"
start_game_in_window "$program" "$workdir" || exit 1

shot=$workdir/shot.png
reach_title_menu "$shot" || { cp "$shot" "$output/title_missing.png"; exit 1; }
cp "$shot" "$output/title_menu.png"
echo "title menu shown"

# A tap on "new game" as start_new_game gives it; the title fades out.
start_new_game "$shot" || exit 1

# The first page: rendered text in the message window's text area.
wait_for_first_page "$shot" || { cp "$shot" "$output/title_first_page.png"; exit 1; }
cp "$shot" "$output/title_first_page.png"

# The close box asks the quit question; it fades in, and yes is clicked.
"$send_close_request" "$window"
wait_for_question "$workdir/question.png" || exit 1
cp "$workdir/question.png" "$output/title_quit_question.png"
answer_yes
expect_clean_exit 30 "yes was clicked"
echo ok
