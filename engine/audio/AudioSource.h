#pragma once
// One playing voice: a clip with loop, volume, pitch and a play position. RAII over an
// OpenAL source on the current App's audio device (made on first use); main thread only.
// Without any audio device the source keeps its settings and stays silent and stopped.
//
// Play starts from the position set while stopped (0 by default), and restarts a playing
// or paused source from the beginning; UnPause resumes a paused one. Stop rewinds. A clip
// that ends (not looping) leaves the source stopped at position 0.
//
// Time() is the game's clock for a song: on the loop-back device (headless) it is the
// exact sample offset, advancing by frame time × pitch; on a sound card it is what is
// heard (the output latency taken off), smooth between mixer updates and never running
// backwards while playing.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

struct AudioSourceSettings {
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  float volume = 1;  // gain, 0 to 1
  float pitch = 1;   // playback speed factor, above 0
};

class AudioSource {
 public:
  explicit AudioSource(AudioSourceSettings settings = {});
  ~AudioSource();
  AudioSource(AudioSource&&) noexcept;
  AudioSource& operator=(AudioSource&&) noexcept;
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  // Stops the source and rewinds it; null leaves it with nothing to play.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  [[nodiscard]] const std::shared_ptr<const AudioClip>& Clip() const;
  void SetLoop(bool loop);
  [[nodiscard]] bool Loop() const;
  // Clamped to 0..1.
  void SetVolume(float volume);
  [[nodiscard]] float Volume() const;
  // Clamped to 0.01..100 (values OpenAL plays).
  void SetPitch(float pitch);
  [[nodiscard]] float Pitch() const;

  void Play();
  // Pauses a playing source; anything else is left as it is.
  void Pause();
  // Resumes a paused source.
  void UnPause();
  void Stop();
  [[nodiscard]] bool IsPlaying() const;
  [[nodiscard]] bool IsPaused() const;

  // Play position in seconds of the clip (0 with no clip).
  [[nodiscard]] double Time() const;
  // Clamped into the clip; kept for the next Play when the source is stopped.
  void SetTime(double seconds);
  // Play position in clip sample frames (whole frames; fractional with a pitch).
  [[nodiscard]] double TimeSamples() const;
  void SetTimeSamples(std::int64_t frames);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
