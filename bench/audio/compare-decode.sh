#!/bin/sh
# Compares the engine's MP3 decoding with the mpg123 program on the same file: a 120 s
# stereo song made with sox and encoded with lame -V4 (as the songs are). Prints seconds of
# audio decoded per CPU second for both. Usage: bench/audio/compare-decode.sh [BUILD_DIR]
set -eu
build=${1:-build-bench}
bench="$build/bin/bench_audio"
[ -x "$bench" ] || { echo "no $bench: build the benchmarks first (see README)" >&2; exit 1; }
for tool in sox lame mpg123; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/packages/audio.txt)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sox -n -r 44100 -c 2 -b 16 "$work/song.wav" synth 120 pluck C3 pluck E3 pluck G3 tremolo 2 40 gain -6
lame --quiet -V4 "$work/song.wav" "$work/song.mp3"
seconds=120

# mpg123 -t decodes without output. The file is given ten times so the CPU time (user +
# system, 10 ms resolution) is long enough to read; best of three runs.
files=$(for _ in 1 2 3 4 5 6 7 8 9 10; do printf '%s ' "$work/song.mp3"; done)
best=""
for _ in 1 2 3; do
  # shellcheck disable=SC2086
  cpu=$(/usr/bin/time -f "%U %S" mpg123 -q -t $files 2>&1 >/dev/null | tail -n 1 | awk '{print $1 + $2}')
  if [ -z "$best" ] || awk "BEGIN{exit !($cpu < $best)}"; then best=$cpu; fi
done
echo "mpg123 -t: $(awk "BEGIN{printf \"%.0f\", 10 * $seconds / ($best > 0 ? $best : 0.001)}") s of audio per CPU second"
echo "engine (audio_x below, seconds of audio per CPU second):"

NETSWISH_BENCH_MP3="$work/song.mp3" "$bench" --benchmark_filter=DecodeMp3 --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true
