# Sourced by the smoke tests: the private Xvfb display, the program in its window and its end,
# and the wait for a condition with a time limit. It brings in the screenshot probes and the
# sample game's own screens, so a test sources this file alone.
smoke_dir=$(dirname "${BASH_SOURCE[0]}")
. "$smoke_dir/screenshots.sh"
. "$smoke_dir/sample_screens.sh"

# Runs COMMAND until it succeeds, STEP seconds apart, for at most LIMIT seconds; fails when the
# limit passes, or at once when the program (pid, when set) has ended, saying so with its
# errors. A loaded machine can make the program ten times slower than on an idle one: a limit
# is the longest wait that still means a fault, not the time it usually takes.
# Usage: wait_until LIMIT STEP COMMAND...
wait_until() {
    local limit=$1 step=$2
    shift 2
    local deadline=$((${EPOCHREALTIME/./} + limit * 1000000))
    while true; do
        "$@" && return 0
        if [ -n "${pid:-}" ] && ! kill -0 "$pid" 2>/dev/null; then
            echo "the program ended"; cat "$workdir/stderr"; return 1
        fi
        [ "${EPOCHREALTIME/./}" -lt "$deadline" ] || return 1
        sleep "$step"
    done
}

# Starts Xvfb on a display of its own choosing and exports DISPLAY.
# -displayfd makes the server pick a free display itself, so parallel runs never collide.
# -noreset keeps the server from resetting when its last client leaves: the probe below is
# that client, and a reset under way as the program connects would refuse the program.
# Usage: start_private_display WORKDIR SCREEN [XVFB-OPTION...] (for example 1280x1024x24);
# sets xvfb_pid.
start_private_display() {
    local workdir=$1 screen=$2
    shift 2
    exec 3>"$workdir/display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset "$@" 2>"$workdir/xvfb.log" &
    xvfb_pid=$!
    wait_until 30 0.1 test -s "$workdir/display"
    exec 3>&-
    local display
    display=$(head -n 1 "$workdir/display")
    if [ -z "$display" ]; then
        echo "Xvfb did not start"; cat "$workdir/xvfb.log"; return 1
    fi
    export DISPLAY=":$display"
    # The program starts only once the server takes connections.
    if ! wait_until 30 0.1 display_answers; then
        echo "Xvfb does not answer on $DISPLAY"; cat "$workdir/xvfb.log"; return 1
    fi
}
display_answers() { xdotool getdisplaygeometry >/dev/null 2>&1; }

# The program's window id, when the window shows. Usage: find_window
find_window() {
    window=$(xdotool search --onlyvisible --name '^Kestrelune$' 2>/dev/null | head -n 1)
    [ -n "$window" ]
}

# Waits for the program's window and sets window to its id; gives up early when the program
# ends first. The window shows within a second on an idle machine; the whole test suite running
# beside it can make that ten times longer, so the wait allows 30 s.
# Usage: wait_for_window PID WORKDIR (the program's errors are in WORKDIR/stderr).
wait_for_window() {
    local pid=$1 workdir=$2
    wait_until 30 0.1 find_window && return 0
    kill -0 "$pid" 2>/dev/null && { echo "no window appeared"; cat "$workdir/stderr"; }
    return 1
}

# Sets the script to end, when it exits, the program whose id is in pid, the other programs it
# started whose ids are in other_pids, the private display (xvfb_pid), and to remove WORKDIR.
# It waits for the display to be gone: a server still shutting down removes its socket late,
# which can take away the socket of the next test's server on the same display number.
# Usage: clean_up_on_exit WORKDIR
clean_up_on_exit() {
    cleanup_workdir=$1
    trap 'for id in ${pid:-} ${other_pids:-} ${xvfb_pid:-}; do kill "$id" 2>/dev/null; done
          [ -n "${xvfb_pid:-}" ] && wait "$xvfb_pid" 2>/dev/null
          rm -rf "$cleanup_workdir"' EXIT
}

# Copies the installed game the install file names into WORKDIR/game, without what earlier plays
# wrote (read marks, settings), so that nothing a play writes reaches the build's game and every
# page is new; WORKDIR/install.ini names the copy. Usage: copy_installed_game INSTALL-FILE WORKDIR
copy_installed_game() {
    local install_file=$1 workdir=$2 game
    game=$(sed -n 's/^INSTALL_PATH=//p' "$install_file")
    mkdir "$workdir/game"
    cp -r "$game/arc" "$game/movie" "$game/patch.arc" "$workdir/game/"
    sed "s#${game}#${workdir}/game/#g" "$install_file" >"$workdir/install.ini"
}

# The start of every play: a folder of the test's own in workdir (removed at the end with the
# program and the display), a copy of the installed game in it, and a
# private display, by default 1280x1024x24. Ends the test when any of it fails.
# Usage: prepare_play INSTALL-FILE [SCREEN [XVFB-OPTION...]]
prepare_play() {
    local install_file=$1 screen=${2:-1280x1024x24}
    shift $(($# < 2 ? $# : 2))
    workdir=$(mktemp -d) pid= xvfb_pid=
    clean_up_on_exit "$workdir"
    copy_installed_game "$install_file" "$workdir"
    start_private_display "$workdir" "$screen" "$@" || exit 1
}

# Starts PROGRAM on the copy of the installed game in WORKDIR (made by copy_installed_game),
# in WORKDIR as its working folder, without sound unless SDL_AUDIODRIVER names an output, and
# waits for its window; sets pid and window.
# Usage: start_game_in_window PROGRAM WORKDIR
start_game_in_window() {
    local program workdir=$2
    program=$(realpath "$1")
    export SORVELT_INSTALL_FILE=$workdir/install.ini XDG_RUNTIME_DIR=$workdir
    export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}  # a test may send the sound to a file
    (cd "$workdir" && exec "$program" 2>"$workdir/stderr") &
    pid=$!
    wait_for_window "$pid" "$workdir"
}

# Starts PROGRAM on the play prepare_play made and a new game from its title, as a player does;
# ends the test when either fails. Usage: play_new_game PROGRAM
play_new_game() {
    start_game_in_window "$1" "$workdir" || exit 1
    start_new_game "$workdir/title.png" || exit 1
}

# Ends the test when the program is no longer running. Usage: expect_running
expect_running() {
    kill -0 "$pid" 2>/dev/null && return 0
    echo "the program ended by itself"; cat "$workdir/stderr"
    exit 1
}

program_ended() { ! kill -0 "$1" 2>/dev/null; }

# Waits at most LIMIT seconds for the program to end and sets exit_status to its status; when
# it runs on, says it is "still running LIMIT s after WHAT" and kills it.
# Usage: wait_for_exit LIMIT WHAT
wait_for_exit() {
    local limit=$1 what=$2 running=$pid
    pid=  # here the program's end is what is waited for, not a reason to give up
    if ! wait_until "$limit" 0.1 program_ended "$running"; then
        echo "still running $limit s after $what"
        kill -KILL "$running"
        return 1
    fi
    wait "$running"
    exit_status=$?
    echo "exit code $exit_status"
}

# Waits at most LIMIT seconds for the program to end with exit code 0; otherwise ends the test
# with its errors. Usage: expect_clean_exit LIMIT WHAT
expect_clean_exit() {
    wait_for_exit "$1" "$2" || exit 1
    [ "$exit_status" -eq 0 ] || { cat "$workdir/stderr"; exit "$exit_status"; }
}
