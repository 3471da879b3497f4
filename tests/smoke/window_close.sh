#!/usr/bin/env bash
# Starts the program on the installed sample game on a private Xvfb display, waits for its
# window, closes it one way and expects exit code 0 within a few seconds. The signals must end
# it the orderly way, which writes the read marks.
# Usage: window_close.sh PROGRAM SEND-CLOSE-REQUEST INSTALL-FILE
#        close-request|destroy|terminate|terminate-software|hangup
# terminate-software: SIGTERM on an X server without GLX, with SDL's software renderer.
set -u
program=$1 send_close_request=$2 install_file=$3 how=$4
workdir=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$workdir"
}
trap cleanup EXIT
cd "$workdir"

. "$(dirname "$0")/private_display.sh"
if [ "$how" = terminate-software ]; then
    start_private_display "$workdir" 1280x1024x24 -extension GLX || exit 1
    export SDL_RENDER_DRIVER=software
else
    start_private_display "$workdir" 1280x1024x24 || exit 1
fi
export SORVELT_INSTALL_FILE=$install_file
# The instance locks go to a folder of this run's own, so runs in parallel (and a game being
# played meanwhile) do not refuse each other.
export XDG_RUNTIME_DIR=$workdir

install_folder=$(sed -n 's/^INSTALL_PATH=//p' "$install_file")
touch "$workdir/started"
"$program" 2>"$workdir/stderr" &
pid=$!
wait_for_window "$pid" "$workdir" || { kill "$pid" 2>/dev/null; exit 1; }
geometry=$(xdotool getwindowgeometry "$window" | grep Geometry)
echo "window $window, $geometry"
if [ "${geometry##* }" != "1024x768" ]; then
    echo "window is not 1024x768"; kill "$pid"; exit 1
fi
sleep 0.5   # a few frames
kill -0 "$pid" 2>/dev/null || { echo "program ended by itself"; cat "$workdir/stderr"; exit 1; }

case $how in
    close-request)
        "$send_close_request" "$window"
        # The quit question fades in; yes is clicked, the way a player answers it.
        sleep 1
        xdotool mousemove --window "$window" 415 388 click 1 ;;
    destroy) xdotool windowclose "$window" ;;
    terminate|terminate-software) kill -TERM "$pid" ;;
    hangup) kill -HUP "$pid" ;;
esac

for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "still running 5 s after the window was closed ($how)"
    kill -KILL "$pid"; exit 1
fi
wait "$pid"
status=$?
echo "exit code $status"
[ "$status" -eq 0 ] || { cat "$workdir/stderr"; exit "$status"; }
if [ ! "$install_folder/sys/kidoku.dat" -nt "$workdir/started" ]; then
    echo "the read marks were not written ($how)"; exit 1
fi
