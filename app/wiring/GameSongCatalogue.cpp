#include "app/wiring/GameSongCatalogue.h"

#include "game/GameData.h"
#include "game/MySongs.h"

namespace app {

std::string GameSongCatalogue::FileStem(int indexSong) const {
  // Named apart from every catalogue stem; their audio is never cached under it.
  if (const MySong* mine = MySongs::AtIndex(indexSong)) return "my-song-" + mine->id;
  if (indexSong < 0 || indexSong >= static_cast<int>(GameData::SongFileList.size())) return {};
  return GameData::SongFileList[indexSong];
}

std::string GameSongCatalogue::Link(int indexSong) const {
  if (indexSong < 0 || indexSong >= static_cast<int>(GameData::linkSongs.size())) return {};
  return GameData::linkSongs[indexSong];
}

int GameSongCatalogue::CurrentSongIndex() const { return GameData::curSongIndex; }

std::filesystem::path GameSongCatalogue::OwnAudio(int indexSong) const {
  const MySong* mine = MySongs::AtIndex(indexSong);
  return mine ? mine->AudioPath() : std::filesystem::path{};
}

}  // namespace app
