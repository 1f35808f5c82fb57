#pragma once
// Turns a song description into a multi-track General MIDI arrangement: drums, bass,
// chords and pads, a lead melody and an intro counter-melody, in sections. The same
// description always gives the same arrangement, note for note.
#include <optional>
#include <string>

#include "tools/songs/Arrangement.h"
#include "tools/songs/SongDescription.h"

namespace songs {

class Composer {
 public:
  // Empty when the description names an unknown style (error says which).
  [[nodiscard]] static std::optional<Arrangement> Compose(const SongDescription& song, std::string& error);
};

}  // namespace songs
