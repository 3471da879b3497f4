#!/usr/bin/env bash
# The processor time the game spends while it waits on a page: starts the program on the
# installed sample game on a private Xvfb display, waits until the first page stands still
# (its opening transitions and the text's reveal are over: two screenshots half a second apart
# are the same), then measures over SECONDS the CPU time of the program's main thread, of the
# whole program and of the X server, each as a share of one core.
# Usage: bench/idle_cpu.sh PROGRAM INSTALL-FILE [SECONDS]
set -eu
program=$1 install_file=$2 seconds=${3:-10}
workdir=$(mktemp -d)
xvfb_pid= pid=
. "$(dirname "$0")/../tests/smoke/private_display.sh"
clean_up_on_exit "$workdir"
start_private_display "$workdir" 1280x1024x24
copy_installed_game "$install_file" "$workdir"  # every page new, whatever earlier plays wrote
export SORVELT_INSTALL_FILE=$workdir/install.ini XDG_RUNTIME_DIR=$workdir
"$program" 2>"$workdir/stderr" &
pid=$!
wait_for_window "$pid" "$workdir"
still=
for _ in $(seq 120); do
    sleep 0.5
    import -window "$window" "$workdir/before.png"
    sleep 0.5
    import -window "$window" "$workdir/after.png"
    if [ "$(compare -metric AE "$workdir/before.png" "$workdir/after.png" null: 2>&1)" = 0 ]; then
        still=1
        break
    fi
done
[ -n "$still" ] || { echo "the first page never stood still"; exit 1; }

# utime + stime, in clock ticks, of a /proc stat file (the name in brackets may hold blanks).
ticks() { sed 's/.*) //' "$1" | awk '{ print $12 + $13 }'; }
main_before=$(ticks "/proc/$pid/task/$pid/stat") all_before=$(ticks "/proc/$pid/stat")
x_before=$(ticks "/proc/$xvfb_pid/stat")
sleep "$seconds"
main_after=$(ticks "/proc/$pid/task/$pid/stat") all_after=$(ticks "/proc/$pid/stat")
x_after=$(ticks "/proc/$xvfb_pid/stat")
hz=$(getconf CLK_TCK)
share() { awk "BEGIN { printf \"%.1f\", 100 * ($2 - $1) / $hz / $seconds }"; }
echo "at a page wait over ${seconds} s: main thread $(share "$main_before" "$main_after") %," \
    "whole program $(share "$all_before" "$all_after") %, X server $(share "$x_before" "$x_after") % of a core"
