#pragma once
// The mix's room: a stereo feedback-delay-network reverb (eight damped delay lines mixed by
// a Hadamard matrix). The builder uses it instead of the synthesiser's own effects, so every
// part's reverb comes from one send level we set, never from the soundfont's presets.
#include <array>
#include <cstddef>
#include <vector>

namespace songs {

struct ReverbSettings {
  double decaySeconds = 1.6;   // time for the tail to fall by 60 dB
  double damping = 0.35;       // 0 bright .. 1 dark (high frequencies die sooner)
  double preDelayMs = 18;
  double width = 0.8;          // 0 mono tail .. 1 fully decorrelated sides
};

class Reverb {
 public:
  Reverb(const ReverbSettings& settings, int sampleRate);
  // Feeds one mono input sample and adds the wet stereo output to `left` and `right`.
  void Process(float input, float& left, float& right);

 private:
  static constexpr size_t kLines = 8;
  std::array<std::vector<float>, kLines> lines_;
  std::array<size_t, kLines> at_{};
  std::array<float, kLines> feedback_{};
  std::array<float, kLines> lowpass_{};
  std::vector<float> preDelay_;
  size_t preAt_ = 0;
  float damping_ = 0;
  float mid_ = 0, side_ = 0;
};

}  // namespace songs
