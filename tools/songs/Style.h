#pragma once
// A musical style: the patterns and instruments the composer draws on. Patterns are strings
// of sixteenth-note steps (16 per bar, or 32 for two bars): 'x' accent, 'o' normal hit,
// '-' a soft (ghost) hit for drums or a held step for pitched parts, '.' silence.
#include <cstdint>
#include <string>
#include <vector>

namespace songs {

struct DrumVoice {
  uint8_t key;          // General MIDI percussion key
  std::string pattern;  // 16 or 32 steps
  int minEnergy = 1;    // plays from this section energy up
  int maxEnergy = 3;
};

enum class HarmonyKind { Block, Power, Arp, Broken, Pad };

struct HarmonyVoice {
  HarmonyKind kind = HarmonyKind::Block;
  uint8_t program = 0;
  std::string pattern;  // hits ('x', 'o'), holds ('-'), rests ('.')
  int minEnergy = 1;
  int maxEnergy = 3;
  int centerKey = 62;   // voicings sit around this key
  uint8_t volume = 80;
  uint8_t pan = 64;
  uint8_t velocity = 80;
};

struct Style {
  std::string name;
  int swing = 0;  // ticks added to every odd sixteenth
  std::vector<DrumVoice> drums;
  // Fill for a section's last bar, one character per step: s snare, c clap, h m l toms,
  // k kick, '.' nothing; the groove's snares and kicks rest from the fill's first hit on.
  std::string fill;
  uint8_t bassProgram = 33;
  // Bass steps: R root, O root an octave up, 5 fifth, 3 third, 7 seventh, b approach to the
  // next bar's root, '-' hold, '.' rest.
  std::string bassVerse;
  std::string bassChorus;
  int bassOctave = 2;
  std::vector<HarmonyVoice> harmony;
  bool sevenths = false;
  uint8_t leadProgram = 80;
  int leadOctave = 5;
  int leadGrid = 2;         // steps between possible lead onsets (2 = eighths)
  double leadDensity = 0.5; // chance of an onset on a weak grid position
  uint8_t counterProgram = 11;
  uint8_t drumVolume = 100, bassVolume = 96, leadVolume = 100;
  std::vector<std::vector<int>> progressions;       // chord degrees per bar, verse/chorus
  std::vector<std::vector<int>> bridgeProgressions; // start away from the tonic
};

// The style of that name (house, pop, rock, funk, hiphop, dnb, chiptune, ballad, disco,
// synthwave), or nullptr.
[[nodiscard]] const Style* FindStyle(const std::string& name);
[[nodiscard]] std::vector<std::string> StyleNames();

}  // namespace songs
