#pragma once
// The catalogue as the song audio fetch sees it: file stems, content-server addresses, the
// song of the current run and how long its audio must last, from GameData and the loaded
// beat map.
#include "audio/SongAudioCatalogue.h"

namespace app {

class GameSongCatalogue final : public SongAudioCatalogue {
 public:
  // The shooter throws each ball this long before its note (BallCreatorControl::timetravel).
  static constexpr double kBallFlightSeconds = 1.54;
  // Slack for the rounding of note times and of the audio's length.
  static constexpr double kCoverMarginSeconds = 0.5;

  [[nodiscard]] std::string FileStem(int indexSong) const override;
  [[nodiscard]] std::string Link(int indexSong) const override;
  [[nodiscard]] int CurrentSongIndex() const override;
  // The current run's song only: its beat map is the one the content loader holds.
  [[nodiscard]] double MinimumSeconds(int indexSong) const override;
  [[nodiscard]] std::filesystem::path OwnAudio(int indexSong) const override;
};

}  // namespace app
