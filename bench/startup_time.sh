#!/usr/bin/env bash
# The time from start until the window is mapped, for the game on the installed sample game and
# for a bare SDL program showing the same window and renderer, each run RUNS times in turn on a
# private Xvfb display; prints every run, the medians and their ratio.
# Usage: bench/startup_time.sh BUILD-FOLDER [RUNS]   (the build made with -DSORVELT_BENCH=ON)
set -eu
build=$(cd "$1" && pwd) runs=${2:-15}
workdir=$(mktemp -d)
xvfb_pid=
. "$(dirname "$0")/../tests/smoke/private_display.sh"
clean_up_on_exit "$workdir"
start_private_display "$workdir" 1280x1024x24
export SORVELT_INSTALL_FILE=$build/sample/install.ini XDG_RUNTIME_DIR=$workdir

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
: >"$workdir/game" && : >"$workdir/bare"
for _ in $(seq "$runs"); do
    "$build/bench/startup_map_time" "$build/sorvelt" >>"$workdir/game" 2>/dev/null
    "$build/bench/startup_map_time" "$build/bench/startup_bare_window" >>"$workdir/bare"
done
game=$(median <"$workdir/game") bare=$(median <"$workdir/bare")
echo "game runs (ms): $(tr '\n' ' ' <"$workdir/game")"
echo "bare runs (ms): $(tr '\n' ' ' <"$workdir/bare")"
echo "window mapped after: game $game ms, bare SDL $bare ms, ratio $(awk "BEGIN { printf \"%.2f\", $game / $bare }")"
