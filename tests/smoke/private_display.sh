# Sourced by the smoke tests: the private Xvfb display and the wait for the program's window.

# Starts Xvfb on a display of its own choosing and exports DISPLAY.
# -displayfd makes the server pick a free display itself, so parallel runs never collide.
# Usage: start_private_display WORKDIR SCREEN [XVFB-OPTION...] (for example 1280x1024x24);
# sets xvfb_pid.
start_private_display() {
    local workdir=$1 screen=$2
    shift 2
    exec 3>"$workdir/display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 2>"$workdir/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$workdir/display" ] && break
        sleep 0.1
    done
    exec 3>&-
    local display
    display=$(head -n 1 "$workdir/display")
    if [ -z "$display" ]; then
        echo "Xvfb did not start"; cat "$workdir/xvfb.log"; return 1
    fi
    export DISPLAY=":$display"
}

# Waits for the program's window and sets window to its id; gives up early when the program
# ends first. The window shows within a second on an idle machine; the whole test suite running
# beside it can make that ten times longer, so the wait allows 30 s.
# Usage: wait_for_window PID WORKDIR (the program's errors are in WORKDIR/stderr).
wait_for_window() {
    local pid=$1 workdir=$2
    window=
    for _ in $(seq 300); do
        window=$(xdotool search --onlyvisible --name '^Kestrelune$' 2>/dev/null | head -n 1)
        [ -n "$window" ] && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "no window appeared"; cat "$workdir/stderr"
    return 1
}

# Sets the script to end, when it exits, the program whose id is in pid (when set), the private
# display, and to remove WORKDIR. Usage: clean_up_on_exit WORKDIR
clean_up_on_exit() {
    cleanup_workdir=$1
    trap '[ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
          [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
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

# Starts PROGRAM on the copy of the installed game in WORKDIR (made by copy_installed_game),
# without sound unless SDL_AUDIODRIVER names an output, and waits for its window; sets pid and
# window.
# Usage: start_game_in_window PROGRAM WORKDIR
start_game_in_window() {
    local program=$1 workdir=$2
    export SORVELT_INSTALL_FILE=$workdir/install.ini XDG_RUNTIME_DIR=$workdir
    export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}  # a test may send the sound to a file
    "$program" 2>"$workdir/stderr" &
    pid=$!
    wait_for_window "$pid" "$workdir"
}

# The red of one pixel of a screenshot, 0..255. Usage: pixel_red SHOT X Y
pixel_red() {
    convert "$1" -crop "1x1+$2+$3" +repage -format '%[fx:round(255*u.r)]' info:
}

# Whether the screenshot shows the sample's title menu: the dark "new game" button over the
# title picture, whose bottom left is bright (the brand, notice and opening pictures are dark
# all over). Usage: title_menu_shown SHOT
title_menu_shown() {
    [ "$(pixel_red "$1" 512 444)" -lt 100 ] && [ "$(pixel_red "$1" 100 700)" -gt 150 ]
}

# Taps off the menu until the title menu shows (a tap skips the brand, the notice and the
# opening pictures); the screenshot of the menu is left in SHOT. Needs window and pid (from
# start_game_in_window). Usage: reach_title_menu SHOT
reach_title_menu() {
    local shot=$1
    for _ in $(seq 120); do
        kill -0 "$pid" 2>/dev/null || { echo "the program ended on the title"; return 1; }
        import -window "$window" "$shot"
        title_menu_shown "$shot" && return 0
        xdotool mousemove --window "$window" 900 100 click 1
        sleep 0.25
    done
    echo "the title menu never appeared"; return 1
}

# Starts a new game from the title the program opens on, as a player does: reaches the menu,
# taps "new game" (press and release within one frame) and waits until the title has faded
# out. With the sound going to a file (SDL's disk driver), sets new_game_mix_bytes to what the
# file held when "new game" was clicked. The last screenshot is left in SHOT.
# Usage: start_new_game SHOT
start_new_game() {
    local shot=$1
    reach_title_menu "$shot" || return 1
    if [ -n "${SDL_DISKAUDIOFILE:-}" ]; then
        new_game_mix_bytes=$(stat -c %s "$SDL_DISKAUDIOFILE")
    fi
    xdotool mousemove --window "$window" 512 424 click 1
    # Gone when the title's bright corner has faded to black (the sample's first scene fades
    # in from black), or, over a scene drawn at once, when the corner has left the title's
    # colour and holds still.
    local red previous=
    for _ in $(seq 60); do
        sleep 0.1
        import -window "$window" "$shot"
        red=$(pixel_red "$shot" 100 700)
        [ "$red" -lt 30 ] && return 0
        [ "$red" -lt 150 ] && [ "$red" = "$previous" ] && return 0
        previous=$red
    done
    echo "the title stayed after new game was clicked"; return 1
}

# Waits until the sample's first page shows rendered text in the message window's text area;
# the last screenshot is left in SHOT. Usage: wait_for_first_page SHOT
wait_for_first_page() {
    local shot=$1 bright
    for _ in $(seq 40); do
        sleep 0.5
        import -window "$window" "$shot"
        bright=$(convert "$shot" -crop 570x90+340+552 +repage -colorspace Gray -threshold 60% \
            -format '%[fx:round(mean*w*h)]' info:)
        if [ "$bright" -gt 100 ]; then
            echo "first page: $bright bright pixels in the text area"
            return 0
        fi
    done
    echo "the first page never appeared"; return 1
}
