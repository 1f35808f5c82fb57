#!/bin/sh
# The whole game's frame times: songs played by the bot from a cold start, headless, every
# frame drawn in software, with the song audio not cached and then cached, at two sizes.
#   bench/frames/frame-stats.sh [BUILD_DIR] [SONGS] [SIZES] [SEED]
# Prints one line per run: song, size, cache, then the --frame-stats figures. The seed (3 by
# default) picks the court's background, whose share of see-through sky sets part of the
# cost: runs compare only with the same seed.
set -eu
build=${1:-build}
songs=${2:-"3 17 37"}
sizes=${3:-"750x1334 1080x1920"}
seed=${4:-3}
game="$build/bin/netswish"
[ -x "$game" ] || { echo "no $game: build the game first" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for size in $sizes; do
  for song in $songs; do
    data="$scratch/$song-$size"
    for cache in cold cached; do
      figures=$("$game" --headless --autoplay --song "$song" --seed "$seed" --frame-stats --window-size "$size" \
        --data-dir "$data" --log-level quiet | grep '^frame_ms_p50=')
      echo "song=$song size=$size seed=$seed audio=$cache $figures"
    done
    rm -rf "$data"
  done
done
