#include "app/wiring/GameSongCatalogue.h"

#include "game/GameData.h"

namespace app {

std::string GameSongCatalogue::FileStem(int indexSong) const {
  if (indexSong < 0 || indexSong >= static_cast<int>(GameData::SongFileList.size())) return {};
  return GameData::SongFileList[indexSong];
}

std::string GameSongCatalogue::Link(int indexSong) const {
  if (indexSong < 0 || indexSong >= static_cast<int>(GameData::linkSongs.size())) return {};
  return GameData::linkSongs[indexSong];
}

int GameSongCatalogue::CurrentSongIndex() const { return GameData::curSongIndex; }

}  // namespace app
