#pragma once
// Decodes a streamed clip a few chunks ahead of where it plays, on a thread of its own
// (engine-internal; AudioStream takes the chunks on the main thread and hands them to
// OpenAL). Chunks come in order from where Restart put it; at the clip's end the decoder
// stops until it is restarted (a loop starts it again at 0).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class StreamDecoder {
 public:
  struct Chunk {
    std::int64_t start = 0;           // the clip frame of its first sample
    std::vector<std::int16_t> pcm;    // interleaved, whole frames
    bool last = false;                // the clip ends with it
    std::string error;                // the stream broke off here (logged by the taker)
  };

  static constexpr std::int64_t kChunkFrames = 8192;  // 0.19 s at 44.1 kHz
  static constexpr std::size_t kAhead = 4;            // chunks decoded ahead of the taker

  explicit StreamDecoder(std::shared_ptr<const AudioClip> clip);
  ~StreamDecoder();
  StreamDecoder(const StreamDecoder&) = delete;
  StreamDecoder& operator=(const StreamDecoder&) = delete;

  // Drops whatever was decoded and goes on from clip frame `frame`.
  void Restart(std::int64_t frame);
  // The next chunk when it is decoded; with `wait` blocks until it is (or the decoder has
  // stopped at the end: then empty).
  [[nodiscard]] std::optional<Chunk> Take(bool wait);

 private:
  void Run(std::stop_token stop);

  std::shared_ptr<const AudioClip> clip_;
  std::mutex mutex_;
  std::condition_variable_any wake_;   // the decoder: room, or a restart
  std::condition_variable_any ready_;  // the taker: a chunk, or the end
  std::deque<Chunk> chunks_;
  std::uint64_t generation_ = 0;       // bumped by Restart; chunks of an older one are dropped
  std::int64_t restartAt_ = 0;
  bool restartPending_ = true;
  bool stopped_ = false;               // at the end (or broken off) until restarted
  std::jthread thread_;
};

}  // namespace engine
