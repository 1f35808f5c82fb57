#include "app/wiring/GameSongCatalogue.h"

#include <algorithm>

#include "content/loading/Samples.h"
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

double GameSongCatalogue::MinimumSeconds(int indexSong) const {
  // A run loads its content before its audio, so the loader holds the current song's notes.
  const Samples* samples = Samples::Instance();
  if (indexSong != GameData::curSongIndex || !samples || !Samples::isSucess || samples->res.empty()) return 0;
  float last = 0;
  for (const auto& note : samples->res) last = std::max(last, note.timeAppear);
  return last + kCoverMarginSeconds;
}

std::filesystem::path GameSongCatalogue::OwnAudio(int indexSong) const {
  const MySong* mine = MySongs::AtIndex(indexSong);
  return mine ? mine->AudioPath() : std::filesystem::path{};
}

}  // namespace app
