# Sourced by private_display.sh: screenshots of the program's window and the probes the smoke
# tests read them with. An AREA is an ImageMagick geometry, WIDTHxHEIGHT+X+Y; needs window
# (set by start_game_in_window) for the shots.

# A screenshot of the window. Usage: shoot SHOT
shoot() { import -window "$window" "$1"; }

# AREA of SHOT as a picture of its own. Usage: crop SHOT AREA OUT
crop() { convert "$1" -crop "$2" +repage "$3"; }

# One pixel as ImageMagick names it, such as srgb(24,28,48). Usage: pixel SHOT X Y
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }

# The red of one pixel, 0..255. Usage: pixel_red SHOT X Y
pixel_red() {
    convert "$1" -crop "1x1+$2+$3" +repage -format '%[fx:round(255*u.r)]' info:
}

# The red, green and blue of one pixel, 0..255 each. Usage: pixel_rgb SHOT X Y
pixel_rgb() {
    convert "$1" -format "%[fx:round(255*u.p{$2,$3}.r)] %[fx:round(255*u.p{$2,$3}.g)] %[fx:round(255*u.p{$2,$3}.b)]" info:
}

# The brightness of one pixel, 0..255. Usage: brightness SHOT X Y
brightness() {
    convert "$1" -crop "1x1+$2+$3" +repage -colorspace Gray -format '%[fx:round(255*u)]' info:
}

# The mean brightness of AREA, 0..100. Usage: mean_brightness SHOT AREA
mean_brightness() {
    convert "$1" -crop "$2" +repage -colorspace Gray -format '%[fx:round(mean*100)]' info:
}

# The pixels of AREA bright enough to be a character's face, not its black outline.
# Usage: bright_pixels SHOT AREA
bright_pixels() {
    convert "$1" -crop "$2" +repage -colorspace Gray -threshold 60% -format '%[fx:round(mean*w*h)]' info:
}

# The pixels two shots do not share, in AREA when one is given (else the whole shot), colours
# within FUZZ (such as 8%) counting as the same. Usage: differing_pixels SHOT-A SHOT-B [AREA [FUZZ]]
differing_pixels() {
    local a=$1 b=$2 area=${3:-} fuzz=${4:-0}
    if [ -n "$area" ]; then
        crop "$1" "$area" "$1.area.png"
        crop "$2" "$area" "$2.area.png"
        a=$1.area.png b=$2.area.png
    fi
    compare -metric AE -fuzz "$fuzz" "$a" "$b" null: 2>&1 | cut -d' ' -f1
}

# Whether two shots differ at all (in AREA when given). Usage: differs SHOT-A SHOT-B [AREA]
differs() { [ "$(differing_pixels "$1" "$2" "${3:-}")" != 0 ]; }

# Shoots SHOT until it differs from BEFORE in more than MIN pixels (0 when not given) of AREA
# (the whole shot when empty), for at most 30 s: what an input changes has come.
# Usage: shoot_until_changed BEFORE SHOT [AREA [MIN]]
shoot_until_changed() {
    wait_until 30 0.25 shot_changed "$@"
}
shot_changed() {
    shoot "$2"
    [ "$(differing_pixels "$1" "$2" "${3:-}")" -gt "${4:-0}" ]
}

# Shoots SHOT until it is the same as the shot INTERVAL seconds before (half a second when not
# given) in AREA (the whole shot when empty), for at most 60 s: the screen has stopped changing.
# Usage: shoot_still SHOT [AREA [INTERVAL]]
shoot_still() {
    shoot "$1.last.png"
    wait_until 60 0 shot_same_as_last "$1" "${2:-}" "${3:-0.5}"
}
shot_same_as_last() {
    sleep "$3"
    shoot "$1"
    [ "$(differing_pixels "$1" "$1.last.png" "$2")" -eq 0 ] && return 0
    cp "$1" "$1.last.png"
    return 1
}
