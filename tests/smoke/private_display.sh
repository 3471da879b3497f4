# Sourced by the smoke tests: starts Xvfb on a display of its own choosing and exports DISPLAY.
# -displayfd makes the server pick a free display itself, so parallel runs never collide.
# Usage: start_private_display WORKDIR SCREEN (for example 1280x1024x24); sets xvfb_pid.
start_private_display() {
    local workdir=$1 screen=$2
    exec 3>"$workdir/display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 2>"$workdir/xvfb.log" &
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
