#!/usr/bin/env bash
# Plays the installed sample game in a real window on a private Xvfb display up to its movie:
# clicks through the pages until the movie covers the screen, takes two screenshots half a
# second apart (the picture must be colourful and moving), clicks to skip it, and checks that
# the movie is gone and the game goes on. The install folder must be unchanged afterwards, and
# the sound written to a file (SDL's disk output) must hold the movie's 440 Hz tone where the
# movie showed.
# The screenshots are kept in OUTPUT-FOLDER as movie_1.png, movie_2.png and movie_after.png.
# Usage: movie.sh PROGRAM INSTALL-FILE OUTPUT-FOLDER
set -u
program=$1 install_file=$2 output=$3
. "$(dirname "$0")/private_display.sh"
prepare_play "$install_file"
listing() { (cd "$workdir/game/movie" && find . -type f -printf '%p %s %T@\n' | sort && md5sum ./*); }
before=$(listing)
# The sound goes to a file: the movie's tone must be in it.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$workdir/sound.raw
play_new_game "$program"

# The scene above the message window: the sample's pastel layers behind the pages (about 40 %
# saturation), the fully saturated test pattern in the movie.
scene_area=1024x500+0+0
saturation() {
    convert "$1" -crop "$scene_area" +repage -colorspace HSL -channel G -separate \
        -format '%[fx:round(mean*100)]' info:
}
is_movie() { [ "$(saturation "$1")" -gt 70 ]; }

shot=$workdir/shot.png
movie_or_click() {
    shoot "$shot"
    is_movie "$shot" && return 0
    xdotool mousemove --window "$window" 600 300 click 1
    return 1
}
wait_until 90 0.5 movie_or_click ||
    { echo "the movie never appeared"; cp "$shot" "$output/movie_missing.png"; exit 1; }
# Where the movie is in the mix: the game's music and voices play before it. What the disk
# driver has written so far (16-bit stereo at 44100 Hz) is where the mix is now; on a busy
# machine it falls behind the clock, the more the longer the program ran.
movie_at=$(echo "$(stat -c %s "$workdir/sound.raw") / 176400" | bc -l)
cp "$shot" "$output/movie_1.png"
sleep 0.5
shoot "$workdir/shot2.png"
cp "$workdir/shot2.png" "$output/movie_2.png"
moved=$(differing_pixels "$shot" "$workdir/shot2.png" "$scene_area")
echo "movie: saturation $(saturation "$shot")%, $moved pixels changed in half a second"
[ "$moved" -gt 1000 ] || { echo "the movie does not move"; exit 1; }

# A click skips it; the scene goes back to the game's own.
xdotool mousemove --window "$window" 600 300 click 1
movie_gone() { shoot "$workdir/after.png" && ! is_movie "$workdir/after.png"; }
wait_until 30 0.25 movie_gone
gone=$?
cp "$workdir/after.png" "$output/movie_after.png"
[ "$gone" -eq 0 ] || { echo "a click did not skip the movie"; exit 1; }
expect_running
[ "$(listing)" = "$before" ] || { echo "the movie folder changed"; exit 1; }
# The quarter second of the left channel from where the mix was when the movie was seen: the
# movie's sound began at or before that place (the mix carries the movie's sound from the
# moment its picture shows), and the skip came at least half a second of wall time later, so
# this quarter second is the movie's own, with the music stopped. The game's music (220 and
# 330 Hz) and voices are not 440 Hz, so only the movie's tone passes.
sound=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$workdir/sound.raw" -n remix 1 trim "$movie_at" 0.25 stat 2>&1)
rms=$(echo "$sound" | sed -n 's/^RMS *amplitude: *//p')
frequency=$(echo "$sound" | sed -n 's/^Rough *frequency: *//p')
echo "sound: RMS amplitude $rms, rough frequency $frequency Hz at $movie_at s, where the movie showed"
awk -v r="$rms" -v f="$frequency" 'BEGIN { exit !(r > 0.03 && f > 420 && f < 460) }' ||
    { echo "the movie's tone is not in the sound where the movie showed"; exit 1; }
echo ok
