#pragma once
// Renders an arrangement with FluidSynth and a General MIDI soundfont into 44.1 kHz stereo
// float samples. Events are sent to the synthesiser at their exact sample positions, so the
// audio and the arrangement share one timeline (FluidSynth starts a note at the next
// 64-sample block, at most 1.5 ms late).
#include <filesystem>
#include <string>
#include <vector>

#include "tools/songs/Arrangement.h"

namespace songs {

inline constexpr int kSampleRate = 44100;

struct StereoBuffer {
  std::vector<float> left, right;
  [[nodiscard]] size_t Frames() const { return left.size(); }
};

class AudioRenderer {
 public:
  // Renders the whole song plus `tailSeconds` of ring-out. False with `error` set when the
  // soundfont cannot be loaded.
  static bool Render(const Arrangement& song, const std::filesystem::path& soundfont, double tailSeconds,
                     StereoBuffer& out, std::string& error);
  // A single note (sound effects): program or drum key on channel 10, with a length.
  static bool RenderNote(const std::filesystem::path& soundfont, bool drum, int program, int key, int velocity,
                         double seconds, double tailSeconds, StereoBuffer& out, std::string& error);
};

}  // namespace songs
