#pragma once
// Renders an arrangement with FluidSynth and a General MIDI soundfont into 44.1 kHz stereo
// float stems, one per mixing role (drums, bass, chords and pads, lead, counter). Events are
// sent to the synthesiser at their exact sample positions, so the audio and the arrangement
// share one timeline (FluidSynth starts a note at the next 64-sample block, at most 1.5 ms
// late). The synthesiser's own reverb and chorus stay off: whatever sends the soundfont's
// presets carry, the stems are dry, and the mixer adds the room.
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/songs/Arrangement.h"

namespace songs {

inline constexpr int kSampleRate = 44100;

struct StereoBuffer {
  std::vector<float> left, right;
  [[nodiscard]] size_t Frames() const { return left.size(); }
};

enum class MixRole { Drums, Bass, Chords, Lead, Counter };
inline constexpr size_t kMixRoles = 5;
[[nodiscard]] MixRole MixRoleOf(PartRole role);
[[nodiscard]] const char* ToString(MixRole role);

struct RoleStems {
  std::array<StereoBuffer, kMixRoles> stems;  // all of one length
  std::array<bool, kMixRoles> present{};      // the arrangement has a part in that role
  [[nodiscard]] StereoBuffer& Of(MixRole r) { return stems[static_cast<size_t>(r)]; }
  [[nodiscard]] const StereoBuffer& Of(MixRole r) const { return stems[static_cast<size_t>(r)]; }
  [[nodiscard]] size_t Frames() const { return stems[0].Frames(); }
};

class AudioRenderer {
 public:
  // Told the share of the song rendered so far (0..1) as the render goes; answering false
  // stops it.
  using Progress = std::function<bool(double share)>;
  // Renders the whole song plus `tailSeconds` of ring-out. False with `error` set when the
  // soundfont cannot be loaded or `progress` stopped the render.
  static bool Render(const Arrangement& song, const std::filesystem::path& soundfont, double tailSeconds,
                     RoleStems& out, std::string& error, const Progress& progress = {});
  // A single note (sound effects): program or drum key on channel 10, with a length.
  static bool RenderNote(const std::filesystem::path& soundfont, bool drum, int program, int key, int velocity,
                         double seconds, double tailSeconds, StereoBuffer& out, std::string& error);
};

}  // namespace songs
