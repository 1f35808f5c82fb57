#pragma once
// A musical style: the vocabulary the composer draws each song from. A style holds many
// patterns, progressions, instruments and forms; a song's seed picks among them and draws the
// open steps of every pattern, so no two songs of one style share their parts.
//
// Patterns are strings of sixteenth-note steps (16 per bar, or 32 for two bars).
//   Drums: 'x' accent, 'o' hit, '-' ghost, '.' silence, '1'..'9' a hit drawn per song with
//   that many tenths of a chance (and drawn again in variation bars).
//   Pitched parts: 'x' accented hit, 'o' hit, '-' hold the note before, '.' rest, '1'..'9' a
//   hit drawn per song.
//   Bass notes: 'R' root, 'O' root an octave up, '5' fifth, '3' third, '7' seventh, 'b' an
//   approach to the next chord's root, 'p' a passing step towards it, '-' hold, '.' rest,
//   '1'..'9' a root drawn per song.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/songs/Mixer.h"

namespace songs {

struct DrumVoice {
  std::vector<uint8_t> keys;          // General MIDI percussion keys: one is drawn per song
  std::vector<std::string> patterns;  // one is drawn per song for verses, one for choruses
  int minEnergy = 1;                  // plays from this section energy up
  int maxEnergy = 3;
  double chance = 1.0;                // the song has this voice at all
};

struct DrumStyle {
  std::vector<uint8_t> kits;          // kit programs on the drum channel
  std::vector<DrumVoice> voices;
  // One-bar fills: s snare, '-' a ghost snare, c clap, h m l high, middle and low toms,
  // k kick, o open hat, '.' nothing. The groove's kicks and snares rest from a fill's first hit on.
  std::vector<std::string> fills;
  std::string fillSounds = "shml";    // what the song's own generated fills may use
  bool halfTimeBridge = false;        // bridges drop to a half-time feel
};

enum class HarmonyKind { Block, Power, Arp, Broken, Pad, Strum };

struct HarmonyLayer {
  HarmonyKind kind = HarmonyKind::Block;
  std::vector<uint8_t> programs;      // one is drawn per song
  std::vector<std::string> patterns;  // one is drawn per song (and its open steps)
  int minEnergy = 1;
  int maxEnergy = 3;
  int centerLow = 58, centerHigh = 66;  // voicings sit around a key drawn from this range
  uint8_t volume = 80;
  uint8_t pan = 64;
  uint8_t velocity = 80;
  double chance = 1.0;                // for extra layers: the song has it at all
};

struct HarmonyStyle {
  std::vector<HarmonyLayer> comps;    // the song's main chord part is one of these
  std::vector<HarmonyLayer> extras;   // each joins with its own chance
  double seventhChance = 0;           // per song: how often chords carry their seventh
  double colourChance = 0;            // per song: how often a chord is a sus2, sus4 or add9
  std::vector<std::string> verse;     // progressions, chord degrees per bar ("4/5" splits a bar)
  std::vector<std::string> chorus;
  std::vector<std::string> bridge;
};

struct BassStyle {
  std::vector<uint8_t> programs;
  std::vector<std::string> verse;
  std::vector<std::string> chorus;
  int octave = 2;
  double variation = 0.25;  // per song: how often a plain root becomes an octave or a fifth
  double approach = 0.4;    // per song: how often a bar ends leading into the next chord
};

struct LeadStyle {
  std::vector<uint8_t> programs;
  std::vector<uint8_t> counterPrograms;
  int octave = 5;
  std::vector<int> grids{2};         // steps between possible onsets; one drawn per song
  double density = 0.5;              // chance of an onset on a weak grid position
  double syncopation = 0.2;          // chance a note anticipates the beat after it
  int lowDegree = -3, highDegree = 11;  // the whole song's range, in scale degrees
};

struct FormStyle {
  // Section orders: I intro, V verse, P pre-chorus, C chorus, B bridge, D breakdown,
  // S solo, O outro. One is drawn per song among those that fit its length.
  std::vector<std::string> orders;
  std::vector<int> introBars{2, 4, 8};
  std::vector<int> verseBars{8, 16};
  std::vector<int> chorusBars{8, 16};
  std::vector<int> middleBars{4, 8};  // bridges, breakdowns and solos (pre-choruses have 4)
  std::vector<int> outroBars{2, 4, 8};
  double keyChangeChance = 0;  // the last chorus steps up a semitone or a tone
};

struct Style {
  std::string name;
  std::vector<int> swings{0};  // ticks added to every odd sixteenth; one is drawn per song
  DrumStyle drums;
  BassStyle bass;
  HarmonyStyle harmony;
  LeadStyle lead;
  FormStyle form;
  MixSettings mix;
  uint8_t drumVolume = 100, bassVolume = 100, leadVolume = 100;
};

// The style of that name (house, pop, rock, funk, hiphop, dnb, chiptune, ballad, disco,
// synthwave), or nullptr.
[[nodiscard]] const Style* FindStyle(const std::string& name);
[[nodiscard]] std::vector<std::string> StyleNames();

// The styles, one file each under styles/.
[[nodiscard]] Style HouseStyle();
[[nodiscard]] Style PopStyle();
[[nodiscard]] Style RockStyle();
[[nodiscard]] Style FunkStyle();
[[nodiscard]] Style HiphopStyle();
[[nodiscard]] Style DnbStyle();
[[nodiscard]] Style ChiptuneStyle();
[[nodiscard]] Style BalladStyle();
[[nodiscard]] Style DiscoStyle();
[[nodiscard]] Style SynthwaveStyle();

}  // namespace songs
