#!/usr/bin/env bash
# Starts the program, waits for its window, closes it one way and expects exit code 0 within
# a few seconds.  Usage: window_close.sh PROGRAM SEND-CLOSE-REQUEST close-request|destroy|terminate
set -u
program=$1 send_close_request=$2 how=$3
workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT
cd "$workdir"

"$program" 2>"$workdir/stderr" &
pid=$!

window=
for _ in $(seq 100); do
    window=$(xdotool search --name '^Kestrelune$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$window" ]; then
    echo "no window appeared"; cat "$workdir/stderr"
    kill "$pid" 2>/dev/null; exit 1
fi
geometry=$(xdotool getwindowgeometry "$window" | grep Geometry)
echo "window $window, $geometry"
if [ "${geometry##* }" != "1024x768" ]; then
    echo "window is not 1024x768"; kill "$pid"; exit 1
fi
sleep 0.5   # a few frames
kill -0 "$pid" 2>/dev/null || { echo "program ended by itself"; cat "$workdir/stderr"; exit 1; }

case $how in
    close-request) "$send_close_request" "$window" ;;
    destroy) xdotool windowclose "$window" ;;
    terminate) kill -TERM "$pid" ;;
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
[ "$status" -eq 0 ] || cat "$workdir/stderr"
exit "$status"
