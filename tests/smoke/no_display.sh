#!/usr/bin/env bash
# Starts the program on the installed sample game with no display at all: it must not run
# unseen, but say so on stderr and end at once with a non-zero status.
# Usage: no_display.sh PROGRAM INSTALL-FILE
set -u
program=$1 install_file=$2
workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT
cd "$workdir"
export SORVELT_INSTALL_FILE=$install_file XDG_RUNTIME_DIR=$workdir SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
"$program" 2>"$workdir/stderr" &
pid=$!
for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "still running 30 s after starting without a display"
    kill -KILL "$pid"; exit 1
fi
wait "$pid"
status=$?
cat "$workdir/stderr"
[ "$status" -ne 0 ] || { echo "exit code 0 without a display"; exit 1; }
grep -q "no display" "$workdir/stderr" || { echo "no word of the missing display"; exit 1; }
echo "exit code $status"
