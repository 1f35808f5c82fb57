/*
 * Sends each lookup or update to one of two result stores: MySongs is asked first, and an index it
 * does not claim goes to the player record.
 */
#include "game/SongResults.h"

#include "game/GameData.h"
#include "game/MySongRecords.h"
#include "game/MySongs.h"

// Don't keep the pointer across Record: a first result can move the record's list.
const ClassSongResult* SongResults::Of(int songIndex) {
  if (const MySong* mine = MySongs::AtIndex(songIndex)) return MySongRecords::Get(mine->id);
  return GameData::userData ? GameData::userData->GetResultOf(songIndex) : nullptr;
}

void SongResults::Record(int songIndex, int score, int star, float durationPlay) {
  if (const MySong* mine = MySongs::AtIndex(songIndex)) {
    MySongRecords::ResultPlay(mine->id, songIndex, score, star, durationPlay);
  } else if (GameData::userData && songIndex >= 0 && songIndex < GameData::SongCount()) {
    GameData::userData->ResultPlay(songIndex, score, star, durationPlay);
  }
}
