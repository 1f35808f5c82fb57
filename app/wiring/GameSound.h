#pragma once
// GameControl's sound calls, made on the sound manager (which survives scene loads).
#include "game/SoundHooks.h"

namespace app {

class GameSound final : public SoundHooks {
 public:
  void LoadSound() override;
  void stopBGM(int channel, float fadeSeconds) override;
  void LoadMusicAndPlay(int indexSong, bool loop) override;
  void LoadMusic(int indexSong) override;
  [[nodiscard]] bool isMusicLoading() const override;
  [[nodiscard]] bool isMusicLoad_Sucess() const override;
};

}  // namespace app
