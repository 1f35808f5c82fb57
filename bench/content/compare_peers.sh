#!/bin/sh
# Compares the content reader with widely used MIDI parsers on the benchmarks' 100 KB song:
# Debian's libsmf (C) and npm's midi-file and @tonejs/midi (run with node). The peers are
# installed here only (apt for libsmf-dev, npm into a scratch folder), never into the build's
# package lists.
#   bench/content/compare_peers.sh [BUILD_DIR]   (a Release build; default build-rel)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-rel}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ ! -x "$build/bin/bench_content" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNETSWISH_FUZZERS=OFF -DNETSWISH_TESTS=OFF
fi
cmake --build "$build" -j4 --target bench_content netswish-bench-song
"$build/bin/netswish-bench-song" "$work/song.mid"
echo "song: $(wc -c < "$work/song.mid") bytes"

echo "== Net Swish content reader"
"$build/bin/bench_content" --benchmark_filter='/100$' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_median|Benchmark'

echo "== libsmf (Debian)"
if ! pkg-config --exists smf; then
  apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=300 libsmf-dev >/dev/null
fi
cc -O2 -o "$work/smf_bench" "$root/bench/content/peers/smf_bench.c" $(pkg-config --cflags --libs smf)
"$work/smf_bench" "$work/song.mid" 300 2>/dev/null

echo "== npm packages (node $(node --version))"
(cd "$work" && npm init -y >/dev/null && npm install --no-audit --no-fund midi-file@1.2.4 @tonejs/midi@2.0.28 >/dev/null)
NODE_PATH="$work/node_modules" node "$root/bench/content/peers/js_bench.js" "$work/song.mid" 300
