#!/bin/sh
# Times a cold build of every song (compose, render, mix, encode, chart, check) pinned to a
# number of cores, into a scratch folder that is removed afterwards.
#   bench/songs/cold-build.sh [BUILD_DIR] [CORES]   (a Release build; default build, 2 cores)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
cores=${2:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build "$build" -j4 --target netswish-content
# The first cores of this process's own set, so the figure is for exactly that many.
set=$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' | while IFS=- read a b; do seq "$a" "${b:-$a}"; done | head -n "$cores" | paste -sd,)
echo "cold build of $(ls "$root"/songs/*.json | wc -l) songs on cores $set"
/usr/bin/time -f "wall %e s, user %U s, system %S s, peak %M KB" \
  taskset -c "$set" "$build/bin/netswish-content" build --songs "$root/songs" --assets "$work/assets" \
  --server "$work/server" --cache "$work/cache" --jobs "$cores" | tail -1
