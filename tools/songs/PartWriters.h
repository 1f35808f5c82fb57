#pragma once
// The composer's part writers. Each turns the song plan into the notes of one part, drawing
// its instruments and patterns from the style; each takes its own random source so a change
// in one part never shifts another.
#include <optional>

#include "tools/songs/Arrangement.h"
#include "tools/songs/Rng.h"
#include "tools/songs/SongPlan.h"

namespace songs {

// Drums on channel 10 with one of the style's kits: the song's own grooves (verse and chorus,
// varied every fourth bar), fills into each new section and phrase, half time or a dropped
// beat where the section asks for it, crashes on section starts and a final hit.
class DrumWriter {
 public:
  static Part Write(const SongPlan& plan, Rng rng);
};

// The song's bass line from the style's step patterns over each chord, with approach notes
// into chord changes.
class BassWriter {
 public:
  static Part Write(const SongPlan& plan, Rng rng, std::optional<int> programOverride);
};

// The song's chord parts (blocks, power chords, arpeggios, broken chords, strums, pads): one
// main comp and the extras the seed picks, with voice leading.
class HarmonyWriter {
 public:
  static std::vector<Part> Write(const SongPlan& plan, Rng rng, std::optional<int> programOverride, uint8_t firstChannel);
};

// The lead melody in phrases (a call, its answer, the call with a new turn, a close) shaped
// by a contour per phrase, each section kind in its own register and rhythm, the chorus hook
// apart from the verse; and the counter-melody that previews the hook in the intro, carries
// it through breakdowns and answers the lead in the choruses.
class MelodyWriter {
 public:
  struct Result {
    Part lead;
    Part counter;
  };
  static Result Write(const SongPlan& plan, Rng rng, std::optional<int> leadProgram, uint8_t leadChannel, uint8_t counterChannel);
};

}  // namespace songs
