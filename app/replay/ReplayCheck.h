#pragma once
// Whether a replay can be played here: its song must be in this game's catalogue under the
// same file, and the song's content file must be the one it was recorded on (compared by
// its SHA-256), since other notes would make another run of the same input.
#include <string>

#include "engine/storage/Sha256.h"
#include "game/Replay.h"

namespace app {

// The digest of a song's packaged content file; false (with `error`) when it cannot be read.
bool ContentDigestOf(const std::string& songFile, engine::Sha256Digest& digest, std::string& error);

// Empty when `replay` can be played, else a sentence saying why not, ready to follow the
// file's name ("was recorded on other content for song 3 ...").
[[nodiscard]] std::string WhyUnplayable(const Replay& replay);
// The song index the replay plays here: its own for a catalogue song; for a song of My songs
// (named by its id, whose place in the list may have moved) its place now, -1 when it is gone.
[[nodiscard]] int ReplaySongIndex(const Replay& replay);

}  // namespace app
