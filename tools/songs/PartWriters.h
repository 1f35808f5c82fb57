#pragma once
// The composer's part writers. Each turns the song plan into the notes of one part; each
// takes its own random source so a change in one part never shifts another.
#include "tools/songs/Arrangement.h"
#include "tools/songs/Rng.h"
#include "tools/songs/SongPlan.h"

namespace songs {

// Drums on channel 10: the style's grooves by section energy, fills into each new section,
// crashes on section starts and a final hit.
class DrumWriter {
 public:
  static Part Write(const SongPlan& plan, Rng rng);
};

// Bass line from the style's step patterns over each bar's chord, with approach notes.
class BassWriter {
 public:
  static Part Write(const SongPlan& plan, Rng rng, uint8_t program);
};

// Chord parts (blocks, power chords, arpeggios, broken chords, pads) with voice leading.
class HarmonyWriter {
 public:
  static std::vector<Part> Write(const SongPlan& plan, Rng rng, std::optional<int> programOverride, uint8_t firstChannel);
};

// The lead melody (and the intro's counter-melody) built from two-bar motifs per section
// kind, repeated with variation and ending each phrase on a chord tone.
class MelodyWriter {
 public:
  struct Result {
    Part lead;
    Part counter;
  };
  static Result Write(const SongPlan& plan, Rng rng, uint8_t leadProgram, uint8_t leadChannel, uint8_t counterChannel);
};

}  // namespace songs
