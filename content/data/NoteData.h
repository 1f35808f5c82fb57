#pragma once
// One note of a song's beat map: when it appears (seconds from the start of the song's MIDI
// sequence), its lane and how long it is held. The ball spawner throws one ball per note.
#include <cstdint>

#include "content/data/NoteDataType.h"

namespace Orbrook::Data {

struct NoteData {
  float timeAppear = 0;       // seconds
  std::int32_t nodeID = 0;    // MIDI note number
  float duration = 0;         // seconds for a held note, 0 for a short one
  std::int32_t stringIndex = 0;  // lane: note number modulo 12
  std::int32_t noteOrder = 0;    // index in the generated list
  NoteDataType type = NoteDataType::Single;
  bool isSlash = false;  // carried, never set by the generator
  bool isShake = false;
  std::int32_t numberNoteID = 0;

  bool operator==(const NoteData&) const = default;
};

}  // namespace Orbrook::Data
