#!/usr/bin/env bash
# Plays the sample game's opening for a few seconds with SDL's disk audio driver, which writes
# the mix to a file, then measures it with sox: it lasts as long as the game ran, the title's
# music plays on the title, the game's music fades in once the game has started and then plays
# at its level, and nothing clips.
# Usage: sound_heard.sh PROGRAM INSTALL-FILE OUT-DIR
set -u
program=$1 install_file=$2 out_dir=$3
. "$(dirname "$0")/private_display.sh"
prepare_play "$install_file"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$workdir/mix.raw

started=$(date +%s.%N)
play_new_game "$program"
# Where the game starts in the mix: a little after the click on "new game" stopped the title's
# music, inside the silence of the start's fade (16-bit stereo at 44100 Hz).
game_at=$(echo "$new_game_mix_bytes / 176400 + 0.3" | bc -l)
sleep 4   # the music fades in under the opening transitions
kill -TERM "$pid"
wait_for_exit 30 "SIGTERM" || exit 1
ended=$(date +%s.%N)
raw=(-t raw -r 44100 -e signed -b 16 -c 2)
sox "${raw[@]}" "$workdir/mix.raw" "$out_dir/sound_heard.wav"

# sox's statistics of a part of the game's mix (after the title and the silence that follows
# it): "what value".
stat() {  # stat START LENGTH WHAT
    sox "${raw[@]}" "$workdir/mix.raw" -n trim "$game_at" silence 1 0.005 0.2% trim "$1" "$2" stat 2>&1 |
        awk -v what="$2" -v key="$3" -F: '$1 ~ key {gsub(/ /, "", $2); print $2; exit}'
}
seconds=$(sox "${raw[@]}" "$workdir/mix.raw" -n stat 2>&1 | awk -F: '/Length/ {gsub(/ /,"",$2); print $2}')
ran=$(echo "$ended - $started" | bc)
fading=$(stat 0 0.3 "RMS     amplitude")
music=$(stat 1.5 2.0 "RMS     amplitude")
peak=$(stat 0 3.5 "Maximum amplitude")
title=$(sox "${raw[@]}" "$workdir/mix.raw" -n trim 0 "$game_at" stat 2>&1 |
    awk -F: '/RMS     amplitude/ {gsub(/ /, "", $2); print $2; exit}')
echo "mix $seconds s of $ran s run; title RMS $title; game RMS fading in $fading, music $music; peak $peak"
ok=1
awk -v s="$seconds" -v r="$ran" 'BEGIN { exit !(s >= 3.5 && s <= r + 0.5) }' ||
    { echo "the mix is not as long as the run"; ok=0; }
awk -v t="$title" 'BEGIN { exit !(t > 0.02) }' || { echo "the title's music is not heard"; ok=0; }
awk -v f="$fading" -v m="$music" 'BEGIN { exit !(f < m * 0.7) }' ||
    { echo "the music does not fade in"; ok=0; }
awk -v m="$music" 'BEGIN { exit !(m > 0.07 && m < 0.25) }' ||
    { echo "the music is not at its level"; ok=0; }
awk -v p="$peak" 'BEGIN { exit !(p < 0.999) }' || { echo "the mix clips"; ok=0; }
[ "$ok" -eq 1 ] || cat "$workdir/stderr"
[ "$ok" -eq 1 ]
