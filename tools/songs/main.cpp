#include <cstdio>
#include <fstream>

#include "tools/songs/AudioRenderer.h"
#include "tools/songs/Composer.h"
#include "tools/songs/Loudness.h"
#include "tools/songs/MidiWriter.h"
#include "tools/songs/Mp3Encoder.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  auto r = songs::LoadSongDescription(argv[1]);
  if (!r.song) { std::fprintf(stderr, "%s\n", r.error.c_str()); return 1; }
  std::string error;
  auto a = songs::Composer::Compose(*r.song, error);
  if (!a) { std::fprintf(stderr, "%s\n", error.c_str()); return 1; }
  auto mid = songs::WriteArrangementMidi(*a, r.song->title);
  std::ofstream(std::string(argv[2]) + ".mid", std::ios::binary).write(reinterpret_cast<const char*>(mid.data()), static_cast<std::streamsize>(mid.size()));
  songs::StereoBuffer buf;
  if (!songs::AudioRenderer::Render(*a, "/usr/share/sounds/sf2/FluidR3_GM.sf2", 2.5, buf, error)) { std::fprintf(stderr, "%s\n", error.c_str()); return 1; }
  auto before = songs::Loudness::Measure(buf);
  auto after = songs::Loudness::Normalize(buf, -14, -1);
  std::printf("bars %d frames %zu lufs %.2f peak %.2f -> %.2f %.2f\n", a->bars, buf.Frames(), before.integratedLufs, before.peakDbfs, after.integratedLufs, after.peakDbfs);
  std::vector<uint8_t> mp3;
  if (!songs::Mp3Encoder::Encode(buf, 4, mp3, error)) { std::fprintf(stderr, "%s\n", error.c_str()); return 1; }
  std::ofstream(std::string(argv[2]) + ".mp3", std::ios::binary).write(reinterpret_cast<const char*>(mp3.data()), static_cast<std::streamsize>(mp3.size()));
  return 0;
}
