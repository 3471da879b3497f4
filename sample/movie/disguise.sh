#!/usr/bin/env bash
# Stores a movie disguised as a picture, the way the game's movie folder holds it: the
# picture's N bytes over the movie's first N bytes, and those first N bytes appended at the end.
# Usage: disguise.sh PICTURE MOVIE OUTPUT
set -euo pipefail
picture=$1 movie=$2 out=$3
n=$(stat -c %s "$picture")
[ "$(stat -c %s "$movie")" -ge "$n" ] || { echo "disguise.sh: $movie is shorter than $picture" >&2; exit 1; }
{ cat "$picture"; tail -c +$((n + 1)) "$movie"; head -c "$n" "$movie"; } >"$out.tmp"
mv "$out.tmp" "$out"
