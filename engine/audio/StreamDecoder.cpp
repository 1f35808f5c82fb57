#include "engine/audio/StreamDecoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/Mp3Reader.h"

namespace engine {

StreamDecoder::StreamDecoder(std::shared_ptr<const AudioClip> clip)
    : clip_(std::move(clip)), thread_([this](std::stop_token stop) { Run(stop); }) {}

StreamDecoder::~StreamDecoder() {
  thread_.request_stop();
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void StreamDecoder::Restart(std::int64_t frame) {
  {
    std::lock_guard lock(mutex_);
    ++generation_;
    chunks_.clear();
    restartAt_ = frame;
    restartPending_ = true;
    stopped_ = false;
  }
  wake_.notify_all();
}

std::optional<StreamDecoder::Chunk> StreamDecoder::Take(bool wait) {
  std::unique_lock lock(mutex_);
  if (wait) {
    ready_.wait(lock, [this] { return !chunks_.empty() || (stopped_ && !restartPending_); });
  }
  if (chunks_.empty()) return std::nullopt;
  Chunk chunk = std::move(chunks_.front());
  chunks_.pop_front();
  lock.unlock();
  wake_.notify_all();  // room for one more
  return chunk;
}

void StreamDecoder::Run(std::stop_token stop) {
  const auto& details = clip_->StreamDetails();
  const std::shared_ptr<const std::vector<std::uint8_t>> bytes = clip_->EncodedBytes();
  Mp3Reader reader(bytes ? std::span<const std::uint8_t>(*bytes) : std::span<const std::uint8_t>(), clip_->Name(),
                   MPG123_ENC_SIGNED_16);
  reader.UseIndex(details.index, details.indexStep);
  const int channels = clip_->Channels();
  std::vector<unsigned char> scratch(static_cast<std::size_t>(kChunkFrames) * channels * sizeof(std::int16_t));
  std::int64_t position = 0;
  for (;;) {
    std::uint64_t generation = 0;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, stop, [this] { return restartPending_ || (!stopped_ && chunks_.size() < kAhead); });
      if (stop.stop_requested()) return;
      generation = generation_;
      if (restartPending_) {
        restartPending_ = false;
        position = std::clamp<std::int64_t>(restartAt_, 0, clip_->Samples());
        lock.unlock();
        const bool sought = reader.Seek(position);
        lock.lock();
        if (!sought && generation == generation_) {
          chunks_.push_back({position, {}, true, reader.Error()});
          stopped_ = true;
          ready_.notify_all();
          continue;
        }
      }
    }
    // One chunk, outside the lock.
    Chunk chunk;
    chunk.start = position;
    std::size_t filled = 0;
    bool ended = false;
    while (filled < scratch.size() && !ended) {
      std::size_t done = 0;
      const Mp3Reader::Status status =
          reader.Read(std::span<unsigned char>(scratch).subspan(filled), done);
      filled += done;
      if (status == Mp3Reader::Status::Done) ended = true;
      if (status == Mp3Reader::Status::Failed) {
        chunk.error = reader.Error();
        ended = true;
      }
    }
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * sizeof(std::int16_t);
    std::int64_t frames = static_cast<std::int64_t>(filled / frameBytes);
    // The length measured when the clip was opened is the song's: never play past it.
    frames = std::min(frames, clip_->Samples() - position);
    if (position + frames >= clip_->Samples()) ended = true;
    chunk.pcm.resize(static_cast<std::size_t>(std::max<std::int64_t>(frames, 0)) * channels);
    if (!chunk.pcm.empty()) std::memcpy(chunk.pcm.data(), scratch.data(), chunk.pcm.size() * sizeof(std::int16_t));
    chunk.last = ended;
    position += std::max<std::int64_t>(frames, 0);
    {
      std::lock_guard lock(mutex_);
      if (generation != generation_) continue;  // restarted meanwhile: this one is stale
      chunks_.push_back(std::move(chunk));
      if (ended) stopped_ = true;
    }
    ready_.notify_all();
  }
}

}  // namespace engine
