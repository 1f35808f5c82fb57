#pragma once
// The best result of any song, catalogue or My songs: catalogue songs keep theirs in the
// player record, the player's own songs beside it (MySongRecords).
#include "game/ClassSongResult.h"

class SongResults {
 public:
  // Null when the song has no result yet (or there is no record).
  [[nodiscard]] static const ClassSongResult* Of(int songIndex);
  // Raises the song's best result. A catalogue song's is saved with the record by the
  // caller (GameData::Save); a My song's is saved at once.
  static void Record(int songIndex, int score, int star, float durationPlay);
};
