#include "app/wiring/GameSound.h"

#include "audio/SoundManager.h"
#include "engine/core/Log.h"

namespace app {
namespace {

// Without a sound manager (a scene built on its own) the game runs silent, and a song's
// music counts as failed to load.
SoundManager* Manager() {
  SoundManager* sound = SoundManager::Instance();
  if (sound) sound->LoadSound();  // once; later calls return at once
  return sound;
}

}  // namespace

void GameSound::LoadSound() {
  if (!Manager()) engine::Log::Warning("No sound manager in the scene: the game runs silent");
}

void GameSound::stopBGM(int channel, float fadeSeconds) {
  if (SoundManager* sound = Manager()) sound->stopBGM(channel, fadeSeconds);
}

void GameSound::LoadMusicAndPlay(int indexSong, bool loop) {
  if (SoundManager* sound = Manager()) sound->LoadMusicAndPlay(indexSong, loop);
}

void GameSound::LoadMusic(int indexSong) {
  if (SoundManager* sound = Manager()) {
    sound->LoadMusic(indexSong);
  } else {
    SoundManager::isMusicLoading = false;
    SoundManager::isMusicLoad_Sucess = false;
  }
}

bool GameSound::isMusicLoading() const { return SoundManager::isMusicLoading; }
bool GameSound::isMusicLoad_Sucess() const { return SoundManager::isMusicLoad_Sucess; }

}  // namespace app
