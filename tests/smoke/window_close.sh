#!/usr/bin/env bash
# Starts the program on the installed sample game on a private Xvfb display, waits for its
# window, closes it one way and expects exit code 0. The signals must end it the orderly way,
# which writes the read marks.
# Usage: window_close.sh PROGRAM SEND-CLOSE-REQUEST INSTALL-FILE
#        close-request|destroy|terminate|terminate-software|hangup
# terminate-software: SIGTERM on an X server without GLX, with SDL's software renderer.
set -u
program=$1 send_close_request=$2 install_file=$3 how=$4
. "$(dirname "$0")/private_display.sh"
if [ "$how" = terminate-software ]; then
    prepare_play "$install_file" 1280x1024x24 -extension GLX
    export SDL_RENDER_DRIVER=software
else
    prepare_play "$install_file"
fi

touch "$workdir/started"
start_game_in_window "$program" "$workdir" || exit 1
geometry=$(xdotool getwindowgeometry "$window" | grep Geometry)
echo "window $window, $geometry"
[ "${geometry##* }" = "1024x768" ] || { echo "window is not 1024x768"; exit 1; }
sleep 0.5   # a few frames
expect_running

case $how in
    close-request)
        "$send_close_request" "$window"
        # The quit question fades in; yes is clicked, the way a player answers it.
        wait_for_question "$workdir/question.png" || exit 1
        answer_yes ;;
    destroy) xdotool windowclose "$window" ;;
    terminate|terminate-software) kill -TERM "$pid" ;;
    hangup) kill -HUP "$pid" ;;
esac

expect_clean_exit 30 "the window was closed ($how)"
if [ ! "$workdir/game/sys/kidoku.dat" -nt "$workdir/started" ]; then
    echo "the read marks were not written ($how)"; exit 1
fi
