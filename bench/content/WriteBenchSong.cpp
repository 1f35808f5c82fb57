// Writes the benchmarks' 100 KB song as a plain MIDI file, for the peer comparison script.
#include <cstdio>
#include <fstream>

#include "bench/content/BenchSong.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: netswish-bench-song OUT.mid\n");
    return 2;
  }
  const auto song = bench_content::MakeBenchSong(100 * 1024);
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(song.data()), static_cast<std::streamsize>(song.size()));
  return out.good() ? 0 : 1;
}
