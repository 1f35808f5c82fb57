#pragma once
// The registry of what the sound manager needs from other parts of the game: the song
// catalogue and the waiting overlay's progress. A part sets its implementation when its scene
// is built and clears it (nullptr) when it goes; the implementation must outlive its
// registration. Until one is set, a null implementation answers.
#include "audio/MusicLoadProgress.h"
#include "audio/SongAudioCatalogue.h"

class AudioHooks {
 public:
  [[nodiscard]] static const SongAudioCatalogue& Catalogue();
  [[nodiscard]] static MusicLoadProgress& Waiting();

  static void SetCatalogue(const SongAudioCatalogue* catalogue);
  static void SetWaiting(MusicLoadProgress* waiting);
  static void ClearAll();
};
