#!/usr/bin/env bash
# Starts the program on the installed sample game with no display at all: it must not run
# unseen, but say so on stderr and end at once with a non-zero status.
# Usage: no_display.sh PROGRAM INSTALL-FILE
set -u
program=$(realpath "$1") install_file=$2
. "$(dirname "$0")/private_display.sh"
workdir=$(mktemp -d)
clean_up_on_exit "$workdir"
cd "$workdir" || exit 1
export SORVELT_INSTALL_FILE=$install_file XDG_RUNTIME_DIR=$workdir SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
"$program" 2>"$workdir/stderr" &
pid=$!
wait_for_exit 30 "starting without a display" || exit 1
cat "$workdir/stderr"
[ "$exit_status" -ne 0 ] || { echo "exit code 0 without a display"; exit 1; }
grep -q "no display" "$workdir/stderr" || { echo "no word of the missing display"; exit 1; }
