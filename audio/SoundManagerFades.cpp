// The sound manager's fades: each does one step when it starts and one at the end of every
// frame, on the game clock. A paused game (time scale 0) finishes a fade in one step.
#include <algorithm>

#include "audio/SoundManager.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace {

// The share of the fade done: 0 at `start`, 1 after `duration` seconds of game time.
float Fraction(double start, float duration) {
  if (engine::Time::timeScale() <= 0 || duration <= 0) return 1;
  return static_cast<float>(std::clamp((engine::Time::time() - start) / duration, 0.0, 1.0));
}

float Lerp(float from, float to, float t) { return from + (to - from) * t; }

}  // namespace

void SoundManager::StartFade(engine::Routine routine) {
  if (GetGameObject().ActiveInHierarchy()) StartRoutine(std::move(routine));
}

engine::Routine SoundManager::SmoothUpVolumn(float timeToMaxVolumn, int channel, float targetVolumn) {
  if (!isMusicOn) co_return;
  channels[channel]->SetVolume(0);
  const double start = engine::Time::time();
  for (;;) {
    if (!isMusicOn) {
      channels[channel]->SetVolume(0);
      co_return;
    }
    const float volume = Lerp(0, targetVolumn, Fraction(start, timeToMaxVolumn));
    channels[channel]->SetVolume(volume);
    if (volume >= targetVolumn) co_return;
    co_await engine::EndOfFrame{};
  }
}

engine::Routine SoundManager::SmoothDownVolumn(float timeToMinVolumn, int channel, float targetVolumn) {
  const float begin = channels[channel]->Volume();
  const double start = engine::Time::time();
  for (;;) {
    const float volume = Lerp(begin, targetVolumn, Fraction(start, timeToMinVolumn));
    channels[channel]->SetVolume(volume);
    // Music switched back on: the fade up that came with it takes the channel over.
    if (volume <= targetVolumn || isMusicOn) co_return;
    co_await engine::EndOfFrame{};
  }
}

engine::Routine SoundManager::FadeOut(float duration, int channel, FadeEnd end) {
  if (!channels[channel]->IsPlaying()) co_return;
  const float begin = channels[channel]->Volume();
  const double start = engine::Time::time();
  for (;;) {
    const float volume = Lerp(begin, 0, Fraction(start, duration));
    channels[channel]->SetVolume(volume);
    if (volume <= 0) {
      if (end == FadeEnd::Stop) {
        channels[channel]->Stop();
      } else {
        channels[channel]->Pause();
      }
      co_return;
    }
    co_await engine::EndOfFrame{};
  }
}

engine::Routine SoundManager::StopBGM(float duration, int channel) { return FadeOut(duration, channel, FadeEnd::Stop); }

engine::Routine SoundManager::Handle_PauseBGM(int channel, float duration) {
  return FadeOut(duration, channel, FadeEnd::Pause);
}
