#pragma once
// A song fetch's progress as the waiting overlay shows it, through GameControl's screen hooks.
#include "audio/MusicLoadProgress.h"
#include "game/GameHooks.h"

class GameMusicLoadProgress : public MusicLoadProgress {
 public:
  void SetProgress(float ratio) override { GameHooks::Screens().WaitingSetProgress(ratio); }
};
