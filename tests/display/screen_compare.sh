#!/usr/bin/env bash
# Runs the pattern program on a private Xvfb screen of the given size, takes a screenshot of the
# whole screen once the pattern is presented and compares pixels inside each area of the pattern
# (and the bars of a letterboxed full screen) with the colours drawn.
# Full screen needs a window manager to grant it; one is started for that mode.
# Usage: screen_compare.sh PROGRAM window|fullscreen SCREEN-WIDTH SCREEN-HEIGHT [WM]
set -u
program=$(realpath "$1") mode=$2 screen_w=$3 screen_h=$4 window_manager=${5:-}
. "$(dirname "$0")/../smoke/private_display.sh"
workdir=$(mktemp -d) pid= xvfb_pid= other_pids=
clean_up_on_exit "$workdir"
cd "$workdir" || exit 1
start_private_display "$workdir" "${screen_w}x${screen_h}x24" || exit 1

if [ -n "$window_manager" ]; then
    "$window_manager" -use_titlebar no >/dev/null 2>&1 &
    other_pids=$!
    window_manager_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    wait_until 30 0.1 window_manager_ready
fi

"$program" "$mode" >"$workdir/stdout" 2>"$workdir/stderr" &
pid=$!
if ! wait_until 30 0.1 grep -q presented "$workdir/stdout"; then
    echo "the pattern was never presented"; cat "$workdir/stderr"; exit 1
fi
# The window, once it is shown at its final size: the screen's size in full screen. Every
# frame presents, so a little after that the picture is on the screen at that size.
if [ "$mode" = window ]; then want="1024x768"; else want="${screen_w}x${screen_h}"; fi
size=
window_at_size() {
    find_window || return 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
    size="${WIDTH}x${HEIGHT}"
    [ "$size" = "$want" ]
}
if ! wait_until 30 0.1 window_at_size; then
    echo "window is ${size:-not shown}, not $want"; exit 1
fi
sleep 0.5
import -window root "$workdir/shot.png" || { echo "no screenshot"; exit 1; }

# The picture's area on the screen: the window's client area, or the letterbox area.
if [ "$mode" = window ]; then
    area_x=$X area_y=$Y area_w=$WIDTH area_h=$HEIGHT
    if [ "$area_x" != $(((screen_w - 1024) / 2)) ] || [ "$area_y" != $(((screen_h - 768) / 2)) ]; then
        echo "window at $area_x,$area_y is not centred"; exit 1
    fi
else
    if [ $((screen_w * 768)) -gt $((screen_h * 1024)) ]; then
        area_h=$screen_h area_w=$((screen_h * 1024 / 768))
    else
        area_w=$screen_w area_h=$((screen_w * 768 / 1024))
    fi
    area_x=$(((screen_w - area_w) / 2)) area_y=$(((screen_h - area_h) / 2))
fi

failures=0
pixel() {  # screen x, y -> RRGGBB
    convert "$workdir/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- |
        sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tr a-f A-F
}
# Channels widened from 5 or 6 bits may land a step or two below 255 on some renderers.
close() {  # RRGGBB RRGGBB
    [ ${#1} -eq 6 ] || return 1
    local i a b
    for i in 0 2 4; do
        a=$((16#${1:i:2})) b=$((16#${2:i:2}))
        [ $((a > b ? a - b : b - a)) -le 3 ] || return 1
    done
}
expect_screen() {  # screen x, y, colour, what
    local got
    got=$(pixel "$1" "$2")
    if ! close "$got" "$3"; then
        echo "$4 at screen ($1,$2): $got, expected $3"
        failures=$((failures + 1))
    fi
}
expect_game() {  # game x, y, colour, what
    expect_screen $((area_x + $1 * area_w / 1024)) $((area_y + $2 * area_h / 768)) "$3" \
        "$4 at game ($1,$2)"
}

expect_game 50 50 FFFFFF "white corner"
expect_game 5 5 FFFFFF "white corner"
expect_game 300 600 FF0000 "red half"
expect_game 505 700 FF0000 "red half"
expect_game 800 600 0000FF "blue half"
expect_game 1015 10 0000FF "blue half"
expect_game 512 384 00FF00 "green square"
expect_game 420 290 00FF00 "green square"
if [ "$mode" = fullscreen ] && [ "$area_x" -gt 10 ]; then
    expect_screen $((area_x / 2)) $((screen_h / 2)) 000000 "left bar"
    expect_screen $((screen_w - area_x / 2)) $((screen_h / 2)) 000000 "right bar"
fi
if [ "$mode" = fullscreen ] && [ "$area_y" -gt 10 ]; then
    expect_screen $((screen_w / 2)) $((area_y / 2)) 000000 "top bar"
fi

kill -TERM "$pid"
wait_for_exit 30 SIGTERM || exit 1
[ "$exit_status" -eq 0 ] || { cat "$workdir/stderr"; failures=$((failures + 1)); }
echo "$mode ${screen_w}x${screen_h} ${SORVELT_DISPLAY_FORMAT:-8888}: $failures differences"
[ "$failures" -eq 0 ]
