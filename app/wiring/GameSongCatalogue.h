#pragma once
// The catalogue as the song audio fetch sees it: file stems, content-server addresses and
// the song of the current run, from GameData.
#include "audio/SongAudioCatalogue.h"

namespace app {

class GameSongCatalogue final : public SongAudioCatalogue {
 public:
  [[nodiscard]] std::string FileStem(int indexSong) const override;
  [[nodiscard]] std::string Link(int indexSong) const override;
  [[nodiscard]] int CurrentSongIndex() const override;
  [[nodiscard]] std::filesystem::path OwnAudio(int indexSong) const override;
};

}  // namespace app
