#pragma once
// Plays a streamed clip on one OpenAL source (engine-internal, main thread): a small ring of
// buffers, refilled from a StreamDecoder as they are played. The source's offset is counted
// from the first buffer still queued, so the position in the clip is that buffer's start
// plus the offset: as exact as with the whole clip in one buffer. A loop is the decoder
// starting again at 0 when the end is queued.
//
// The engine's audio feeds every live stream once a frame, before the loop-back device
// mixes, so that what is mixed is always queued (see Audio).
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/StreamDecoder.h"

namespace engine {

class AudioStream {
 public:
  static constexpr int kBuffers = 6;  // about 1.1 s queued at 44.1 kHz

  // Plays on the source `source` (the caller's, made current on its device).
  AudioStream(std::shared_ptr<const AudioClip> clip, unsigned source);
  ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  // Stops the source and queues the clip from `frame`; the first (short) chunk is in when it
  // returns.
  // `fadeIn` ramps the first kFadeFrames up from silence, as OpenAL does for a whole clip
  // played from the middle (no click where the wave is cut).
  void Start(std::int64_t frame, bool loop, bool fadeIn = false);
  static constexpr std::int64_t kFadeFrames = 512;
  void SetLoop(bool loop);
  // Unqueues what was played and queues what is decoded. With `mixFrames` > 0 (the loop-back
  // device is about to mix that many output frames at `mixRate`) it waits for the decoder
  // until what they take, at the source's pitch, lies queued ahead (and the few frames the
  // resampler reads beyond); 0 queues only what is ready. Returns the seconds it waited.
  double Feed(std::int64_t mixFrames, int mixRate);
  // The play position in clip frames for the source's offset (frames since the first
  // queued buffer's start).
  [[nodiscard]] double Position(double offset) const;
  // The end was queued and has been played: the source stopped by itself.
  [[nodiscard]] bool Finished() const;
  // Its device is gone (and its OpenAL objects with it): the destructor leaves them alone.
  void Abandon() { buffers_.clear(); abandoned_ = true; }

 private:
  struct Queued {
    unsigned buffer;
    std::int64_t start;
    std::int64_t frames;
  };
  void Unqueue(bool all);
  bool QueueNext(bool wait);
  // Hands a decoded chunk to a free buffer (when there is one) and queues it.
  void Queue(StreamDecoder::Chunk chunk, bool fadeIn);
  [[nodiscard]] std::int64_t QueuedAhead() const;

  std::shared_ptr<const AudioClip> clip_;
  unsigned source_;
  StreamDecoder decoder_;
  std::vector<unsigned> free_;
  std::deque<Queued> queued_;
  std::optional<StreamDecoder::Chunk> held_;  // decoded, waiting for a free buffer
  bool loop_ = false;
  bool endQueued_ = false;
  bool wrapQueued_ = false;  // a loop's second pass is already queued
  bool errorLogged_ = false;
  bool underrunLogged_ = false;
  std::vector<unsigned> buffers_;
  bool abandoned_ = false;
};

}  // namespace engine
