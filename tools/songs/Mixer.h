#pragma once
// Mixes a song's role stems into one stereo render: every stem is narrowed until its sides
// can no longer cancel its centre, set to its style's level against the full mix, and sent
// to one room; a mix leaning to one side is centred, and an intro that would sit far under
// the song's loudest section is lifted.
#include <array>

#include "tools/songs/Arrangement.h"
#include "tools/songs/AudioRenderer.h"
#include "tools/songs/Reverb.h"

namespace songs {

struct MixSettings {
  // Loudness of each role against the full mix, in LU (drums, bass, chords, lead, counter).
  std::array<double, kMixRoles> levelsLu{-5, -7, -8, -6, -11};
  // Share of each role sent to the room.
  std::array<double, kMixRoles> sends{0.12, 0.02, 0.22, 0.16, 0.22};
  ReverbSettings room;
  // A stem whose left/right correlation is under this is narrowed to it.
  double minStemCorrelation = 0.5;
  // An intro is lifted when it sits more than this under the loudest section.
  double maxIntroDropLu = 6.5;
};

struct MixReport {
  std::array<double, kMixRoles> levelsLu{};      // measured on the stems against the mix
  std::array<double, kMixRoles> sideScale{};     // 1 when the stem kept its width
  std::array<bool, kMixRoles> present{};
  double introLiftDb = 0;
  double balanceDb = 0;  // left over right before the mix was centred
};

class Mixer {
 public:
  // Mixes `stems` (consumed: they are narrowed and scaled in place) into `out`.
  static MixReport Mix(RoleStems& stems, const Arrangement& song, const MixSettings& settings, StereoBuffer& out);
  // Loudness of every section of `audio` (LUFS), in the arrangement's order.
  [[nodiscard]] static std::vector<double> SectionLoudness(const StereoBuffer& audio, const Arrangement& song);
};

}  // namespace songs
