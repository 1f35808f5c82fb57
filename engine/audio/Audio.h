#pragma once
// The engine's audio subsystem: owns the OpenAL device and context that every AudioSource
// plays on. In a window it opens the sound card; headless, or when no sound card opens (a
// warning says so), it uses the loop-back device and renders it itself at the start of each
// frame, exactly as many samples as the frame's unscaled time covers (the fraction carried),
// so sources keep time with the simulated clock sample for sample. The loop-back mix can be
// written to a WAV file (AppSettings::wavOutput, --wav), whose sample n is heard at
// n / Frequency() seconds of unscaled time.
//
// Sound runs on real time: the game's time scale does not slow or stop it (pause a source
// to stop it with the game).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/audio/ClipShelf.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/App.h"

namespace engine {

class AudioDevice;
class AudioStream;

struct AudioSettings {
  int frequency = 44100;  // the songs' rate: sources keep exact time at the device's rate
  bool loopback = false;  // never open the sound card (headless)
  std::optional<std::filesystem::path> wavOutput;  // loop-back only
};

class Audio : public Subsystem {
 public:
  Audio(App& app, AudioSettings settings);
  ~Audio() override;

  // The current App's audio, made on first use from its settings (loop-back when headless);
  // null without an App.
  [[nodiscard]] static Audio* Get();

  // Null only when not even the loop-back device opened (logged): sources are then silent.
  [[nodiscard]] const std::shared_ptr<AudioDevice>& Device() const { return device_; }
  [[nodiscard]] bool IsLoopback() const;
  [[nodiscard]] int Frequency() const;
  // Loop-back: output frames mixed so far (counted from unscaled time 0).
  [[nodiscard]] std::int64_t RenderedFrames() const { return rendered_; }

  // Loop-back: mixes the output up to the clock's unscaled time. Runs at the start of every
  // frame; a test may call it after driving the clock itself.
  void RenderToClock();
  // Finishes the WAV file (also done at shutdown).
  void CloseWav();

  // Streams being played, fed once a frame (main thread): before the loop-back device
  // mixes, each gets what that mix will take. AddStream's handle removes it.
  int AddStream(AudioStream& stream);
  void RemoveStream(int handle);
  // Clips opened from URLs and still held somewhere (see ClipShelf).
  [[nodiscard]] ClipShelf& Shelf() { return shelf_; }

 private:
  void RenderFrames(std::int64_t frames);
  void FeedStreams(std::int64_t mixFrames);

  App& app_;
  AudioSettings settings_;
  std::shared_ptr<AudioDevice> device_;
  WavWriter wav_;
  std::vector<std::int16_t> mix_;
  std::int64_t rendered_ = 0;
  std::vector<std::pair<int, AudioStream*>> streams_;
  ClipShelf shelf_;
  int nextStream_ = 1;
  int frameHook_ = 0;
  int shutdownHook_ = 0;
};

}  // namespace engine
