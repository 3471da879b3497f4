# Sourced by private_display.sh: what the sample game's own screens look like and how a player
# gets through them: the title, the message window's text and the yes/no box of its questions.
# Needs window and pid (from start_game_in_window).

# Whether the screenshot shows the sample's title menu: the dark "new game" button over the
# title picture, whose bottom left is bright (the brand, notice and opening pictures are dark
# all over). Usage: title_menu_shown SHOT
title_menu_shown() {
    [ "$(pixel_red "$1" 512 444)" -lt 100 ] && [ "$(pixel_red "$1" 100 700)" -gt 150 ]
}

# Taps off the menu until the title menu shows (a tap skips the brand, the notice and the
# opening pictures); the screenshot of the menu is left in SHOT. Usage: reach_title_menu SHOT
reach_title_menu() {
    wait_until 60 0.25 shot_shows_title_menu_or_tap "$1" && return 0
    echo "the title menu never appeared"; return 1
}
shot_shows_title_menu_or_tap() {
    shoot "$1"
    title_menu_shown "$1" && return 0
    xdotool mousemove --window "$window" 900 100 click 1
    return 1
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
    title_corner_red=
    wait_until 30 0.1 title_faded_out "$shot" && return 0
    echo "the title stayed after new game was clicked"; return 1
}
# Gone when the title's bright corner has faded to black (the sample's first scene fades in
# from black), or, over a scene drawn at once, when the corner has left the title's colour and
# holds still.
title_faded_out() {
    local red previous=$title_corner_red
    shoot "$1"
    red=$(pixel_red "$1" 100 700)
    title_corner_red=$red
    [ "$red" -lt 30 ] || { [ "$red" -lt 150 ] && [ "$red" = "$previous" ]; }
}

# The text area of the message window (the window stands at 112, 540; its text at 342, 574).
text_area=570x90+340+552

# Waits until the sample's first page shows rendered text in the message window's text area;
# the last screenshot is left in SHOT. Usage: wait_for_first_page SHOT
wait_for_first_page() {
    if wait_until 60 0.5 shot_shows_text "$1"; then
        echo "first page: $(bright_pixels "$1" "$text_area") bright pixels in the text area"
        return 0
    fi
    echo "the first page never appeared"; return 1
}
shot_shows_text() {
    shoot "$1"
    [ "$(bright_pixels "$1" "$text_area")" -gt 100 ]
}

# Waits until the text area shows text and holds still (the page has fully appeared).
# Usage: shoot_settled_page SHOT
shoot_settled_page() {
    shoot "$1.last.png"
    wait_until 60 0 page_settled "$1"
}
page_settled() {
    shot_same_as_last "$1" "$text_area" 0.5 && [ "$(bright_pixels "$1" "$text_area")" -gt 100 ]
}

# Whether the yes/no box the game asks its questions in has fully faded in: both its buttons in
# their own blue. Usage: question_shown SHOT
question_shown() {
    [ "$(pixel "$1" 330 405)" = 'srgb(57,86,154)' ] && [ "$(pixel "$1" 700 405)" = 'srgb(57,86,154)' ]
}
shot_shows_question() {
    shoot "$1"
    question_shown "$1"
}
# Waits until the yes/no box has faded in; its screenshot is left in SHOT.
# Usage: wait_for_question SHOT
wait_for_question() {
    wait_until 30 0.1 shot_shows_question "$1" && return 0
    echo "no question was asked"; return 1
}
# Waits until the yes/no box has begun to go; the screenshot is left in SHOT.
# Usage: wait_for_question_gone SHOT
wait_for_question_gone() {
    wait_until 30 0.1 shot_without_question "$1" && return 0
    echo "the question stayed"; return 1
}
shot_without_question() { ! shot_shows_question "$1"; }
# A tap on the box's yes. Usage: answer_yes
answer_yes() { xdotool mousemove --window "$window" 415 388 click 1; }

# Clicks where no choice lies until four clicks in a row leave the screen as it was (only an
# open choice ignores such a click); the last screenshot is left in SHOT.
# Usage: click_to_choice SHOT
click_to_choice() {
    clicks_ignored=0
    shoot "$1.last.png"
    wait_until 150 0 click_ignored "$1" && return 0
    echo "the game never stopped at a choice"; return 1
}
click_ignored() {
    xdotool mousemove --window "$window" 900 150 click 1
    sleep 0.4
    shoot "$1"
    if differs "$1" "$1.last.png"; then clicks_ignored=0; else clicks_ignored=$((clicks_ignored + 1)); fi
    cp "$1" "$1.last.png"
    [ "$clicks_ignored" -ge 4 ]
}
