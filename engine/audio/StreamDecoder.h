#pragma once
// Decodes a streamed clip a few chunks ahead of where it plays, on a thread of its own
// (engine-internal; AudioStream takes the chunks on the main thread and hands them to
// OpenAL). Chunks come in order from where Restart put it; at the clip's end the decoder
// stops until it is restarted (a loop starts it again at 0). A restart decodes its first,
// short chunk on the caller's thread, so a song starts without waiting for another thread
// to be scheduled.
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
#include "engine/audio/Mp3Reader.h"

namespace engine {

class StreamDecoder {
 public:
  struct Chunk {
    std::int64_t start = 0;           // the clip frame of its first sample
    std::vector<std::int16_t> pcm;    // interleaved, whole frames
    bool last = false;                // the clip ends with it
    std::string error;                // the stream broke off here (logged by the taker)
  };

  static constexpr std::int64_t kChunkFrames = 8192;       // 0.19 s at 44.1 kHz
  static constexpr std::int64_t kFirstChunkFrames = 2048;  // after a restart: a song starts sooner
  static constexpr std::size_t kAhead = 4;                 // chunks decoded ahead of the taker

  explicit StreamDecoder(std::shared_ptr<const AudioClip> clip);
  ~StreamDecoder();
  StreamDecoder(const StreamDecoder&) = delete;
  StreamDecoder& operator=(const StreamDecoder&) = delete;

  // Drops whatever was decoded and goes on from clip frame `frame`; returns the first chunk
  // from there, decoded on this thread. The decoder thread goes on after it.
  [[nodiscard]] Chunk Restart(std::int64_t frame);
  // The next chunk when it is decoded; with `wait` blocks until it is (or the decoder has
  // stopped at the end: then empty).
  [[nodiscard]] std::optional<Chunk> Take(bool wait);

 private:
  void Run(std::stop_token stop);
  // The next `frames` from the reader's position (reader lock held).
  Chunk Decode(std::int64_t frames);

  std::shared_ptr<const AudioClip> clip_;
  std::mutex readerMutex_;  // the reader is used by one thread at a time
  Mp3Reader reader_;
  std::int64_t position_ = 0;  // the reader's, in clip frames
  std::vector<unsigned char> scratch_;

  std::mutex mutex_;
  std::condition_variable_any wake_;   // the decoder: room, or a restart
  std::condition_variable_any ready_;  // the taker: a chunk, or the end
  std::deque<Chunk> chunks_;
  std::uint64_t generation_ = 0;       // bumped by Restart; chunks of an older one are dropped
  bool stopped_ = true;                // at the end (or broken off), or not yet started
  std::jthread thread_;
};

}  // namespace engine
