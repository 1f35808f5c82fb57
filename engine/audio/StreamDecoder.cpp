/*
 * Decodes a clip's MP3 ahead of its use into a short queue of PCM chunks. Restart() seeks and
 * decodes the first chunk on the caller's thread, Take() hands out the following ones, and Run()
 * refills the queue up to kAhead on the worker. mutex_ guards the queue, stopped_ and generation_;
 * readerMutex_ guards the decoding itself and is taken first where both are held. Each Restart()
 * raises generation_, which tells Run() that a chunk belongs to the old place.
 */
#include "engine/audio/StreamDecoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

std::span<const std::uint8_t> BytesOf(const AudioClip& clip) {
  const auto& bytes = clip.EncodedBytes();
  return bytes ? std::span<const std::uint8_t>(*bytes) : std::span<const std::uint8_t>();
}

}  // namespace

StreamDecoder::StreamDecoder(std::shared_ptr<const AudioClip> clip)
    : clip_(std::move(clip)),
      reader_(BytesOf(*clip_), clip_->Name(), MPG123_ENC_SIGNED_16),
      scratch_(static_cast<std::size_t>(kChunkFrames) * clip_->Channels() * sizeof(std::int16_t)) {
  // The index must be set before the thread starts, as from then on the reader is shared.
  reader_.UseIndex(clip_->StreamDetails().index, clip_->StreamDetails().indexStep);
  thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

StreamDecoder::~StreamDecoder() {
  thread_.request_stop();
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

// The caller holds readerMutex_, and `frames` must not exceed kChunkFrames, the size of scratch_.
// Samples decoded before an error are still delivered, along with the error.
StreamDecoder::Chunk StreamDecoder::Decode(std::int64_t frames) {
  Chunk chunk;
  chunk.start = position_;
  const int channels = clip_->Channels();
  const std::size_t frameBytes = static_cast<std::size_t>(channels) * sizeof(std::int16_t);
  const std::size_t want = static_cast<std::size_t>(frames) * frameBytes;
  std::size_t filled = 0;
  bool ended = false;
  while (filled < want && !ended) {
    std::size_t done = 0;
    const Mp3Reader::Status status = reader_.Read(std::span<unsigned char>(scratch_).subspan(filled, want - filled), done);
    filled += done;
    if (status == Mp3Reader::Status::Done) ended = true;
    if (status == Mp3Reader::Status::Failed) {
      chunk.error = reader_.Error();
      ended = true;
    }
  }
  // The length measured when the clip was opened is the song's: never play past it.
  const std::int64_t got =
      std::clamp<std::int64_t>(static_cast<std::int64_t>(filled / frameBytes), 0, clip_->Samples() - position_);
  chunk.pcm.resize(static_cast<std::size_t>(got) * channels);
  if (got > 0) std::memcpy(chunk.pcm.data(), scratch_.data(), chunk.pcm.size() * sizeof(std::int16_t));
  position_ += got;
  chunk.last = ended || position_ >= clip_->Samples();
  return chunk;
}

StreamDecoder::Chunk StreamDecoder::Restart(std::int64_t frame) {
  {
    std::lock_guard lock(mutex_);
    ++generation_;  // whatever the thread decodes now is dropped
    chunks_.clear();
    // Parks the worker: without this it could pick up the new generation and decode from the old
    // position before the seek. mutex_ is released before readerMutex_ is taken, because Run()
    // nests them the other way round and the two could deadlock.
    stopped_ = true;
  }
  Chunk first;
  {
    std::lock_guard reader(readerMutex_);
    position_ = std::clamp<std::int64_t>(frame, 0, clip_->Samples());
    if (reader_.Seek(position_)) {
      first = Decode(kFirstChunkFrames);
    } else {
      first = Chunk{position_, {}, true, reader_.Error()};
    }
  }
  {
    std::lock_guard lock(mutex_);
    // A first chunk that reached the end, or a failed seek, leaves the worker parked.
    stopped_ = first.last;
  }
  wake_.notify_all();
  return first;
}

// Queued chunks are handed out even after stopped_ is set. An empty result means decoding has
// stopped if `wait` is true, but perhaps only that nothing is ready yet if it is false.
std::optional<StreamDecoder::Chunk> StreamDecoder::Take(bool wait) {
  std::unique_lock lock(mutex_);
  if (wait) ready_.wait(lock, [this] { return !chunks_.empty() || stopped_; });
  if (chunks_.empty()) return std::nullopt;
  Chunk chunk = std::move(chunks_.front());
  chunks_.pop_front();
  lock.unlock();
  wake_.notify_all();  // room for one more
  return chunk;
}

void StreamDecoder::Run(std::stop_token stop) {
  for (;;) {
    std::uint64_t generation = 0;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, stop, [this] { return !stopped_ && chunks_.size() < kAhead; });
      if (stop.stop_requested()) return;
      generation = generation_;
    }
    Chunk chunk;
    {
      std::lock_guard reader(readerMutex_);
      {
        // A restart may have come between the two locks: its own chunk is first.
        std::lock_guard lock(mutex_);
        if (generation != generation_ || stopped_) continue;
      }
      chunk = Decode(kChunkFrames);
    }
    {
      std::lock_guard lock(mutex_);
      // This test must precede the next line, or a stale last chunk would stop decoding at the new
      // place.
      if (generation != generation_) continue;  // restarted meanwhile: this one is stale
      if (chunk.last) stopped_ = true;
      chunks_.push_back(std::move(chunk));
    }
    ready_.notify_all();
  }
}

}  // namespace engine
