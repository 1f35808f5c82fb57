#pragma once
// The catalogue as the song audio fetch sees it: file stems, content-server addresses, the
// song of the current run and how long its audio must last, from GameData and the loaded
// beat map.
#include "audio/SongAudioCatalogue.h"

namespace app {

class GameSongCatalogue final : public SongAudioCatalogue {
 public:
  // Slack after the last note for the rounding of note times and of the audio's length. A
  // note's time is when its ball lands (the shooter throws it its flight earlier), so the
  // audio need last no longer than that.
  static constexpr double kCoverMarginSeconds = 0.5;

  [[nodiscard]] std::string FileStem(int indexSong) const override;
  [[nodiscard]] std::string Link(int indexSong) const override;
  [[nodiscard]] int CurrentSongIndex() const override;
  // The current run's song only: its beat map is the one the content loader holds.
  [[nodiscard]] double MinimumSeconds(int indexSong) const override;
  [[nodiscard]] std::filesystem::path OwnAudio(int indexSong) const override;
};

}  // namespace app
