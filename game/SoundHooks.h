#pragma once
// What GameControl asks of the sound manager and the song audio loader. Found in the scene's
// services; without one the game runs silent and a song's music counts as failed to load.
class SoundHooks {
 public:
  virtual ~SoundHooks() = default;
  virtual void LoadSound() = 0;
  virtual void stopBGM(int channel, float fadeSeconds) = 0;
  virtual void LoadMusicAndPlay(int indexSong, bool loop) = 0;
  // Starts loading the song's music; isMusicLoading is true until it is done.
  virtual void LoadMusic(int indexSong) = 0;
  [[nodiscard]] virtual bool isMusicLoading() const = 0;
  [[nodiscard]] virtual bool isMusicLoad_Sucess() const = 0;
};
