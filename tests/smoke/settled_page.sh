# Sourced by the smoke tests that read the sample's message window: screenshots of its text
# area and the wait for a page that has fully appeared. Needs window and workdir.

# The text area of the message window (the window stands at 112, 540; its text at 342, 574).
text_area=570x90+340+552
# A screenshot of the window in SHOT and of its text area in SHOT.text.png. Usage: shoot SHOT
shoot() {
    import -window "$window" "$1"
    convert "$1" -crop "$text_area" +repage "$1.text.png"
}
# Pixels of the text area bright enough to be a character's face, not its black outline.
bright_pixels() {
    convert "$1.text.png" -colorspace Gray -threshold 60% -format '%[fx:round(mean*w*h)]' info:
}
differing_pixels() {
    compare -metric AE "$1.text.png" "$2.text.png" null: 2>&1 | cut -d' ' -f1
}
# Waits until the text area shows text and holds still (the page has fully appeared).
# Usage: shoot_settled_page SHOT
shoot_settled_page() {
    local shot=$1 previous=$workdir/previous.png
    shoot "$previous"
    for _ in $(seq 60); do
        sleep 0.5
        shoot "$shot"
        if [ "$(bright_pixels "$shot")" -gt 100 ] && [ "$(differing_pixels "$shot" "$previous")" -eq 0 ]; then
            return 0
        fi
        cp "$shot" "$previous"
        cp "$shot.text.png" "$previous.text.png"
    done
    return 1
}
