/*
 * Keeps an OpenAL source's queue filled with decoded chunks and turns the source's offset back
 * into clip frames. Start empties the queue and puts the first chunk in; Feed then moves played
 * buffers to free_ and refills them through QueueNext and Queue. queued_ mirrors the source's own
 * queue in order, and Position and QueuedAhead count on that, so both must change together. A
 * chunk that finds no free buffer waits in held_.
 */
#include "engine/audio/AudioStream.h"

#include <AL/al.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

AudioStream::AudioStream(std::shared_ptr<const AudioClip> clip, unsigned source)
    : clip_(std::move(clip)), source_(source), decoder_(clip_) {
  buffers_.resize(kBuffers);
  // Clears any earlier error, so the check below sees only what alGenBuffers did.
  alGetError();
  alGenBuffers(kBuffers, buffers_.data());
  if (alGetError() != AL_NO_ERROR) {
    Log::Error("Audio clip '", clip_->Name(), "': OpenAL could not make buffers to stream it");
    // With no buffers free_ stays empty: Queue can only hold a chunk, and Feed's refill loop does
    // not run.
    buffers_.clear();
  }
  free_ = buffers_;
}

AudioStream::~AudioStream() {
  if (abandoned_) return;
  // OpenAL refuses to delete a buffer still attached to a source, so the source lets go first.
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);
  if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
}

void AudioStream::Unqueue(bool all) {
  if (all) {
    // A stopped source lets go of every buffer at once.
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    for (const Queued& q : queued_) free_.push_back(q.buffer);
    queued_.clear();
    return;
  }
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0 && !queued_.empty(); --processed) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    free_.push_back(buffer);
    queued_.pop_front();
  }
  // Once the buffers left are all of one pass, a queued wrap is behind.
  bool wrap = false;
  // Starts of 90000, 98000, 0 mean a wrap lies ahead; once the first two are played, only 0 is
  // left and the flag clears.
  for (std::size_t i = 1; i < queued_.size(); ++i) wrap = wrap || queued_[i].start < queued_[i - 1].start;
  wrapQueued_ = wrap;
}

std::int64_t AudioStream::QueuedAhead() const {
  std::int64_t total = 0;
  for (const Queued& q : queued_) total += q.frames;
  ALint offset = 0;
  alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
  return total - offset;
}

bool AudioStream::QueueNext(bool wait) {
  if (free_.empty()) return false;
  // The held chunk was decoded earlier, so it goes in before the decoder's next one to keep the
  // sound in order.
  if (held_) {
    StreamDecoder::Chunk chunk = std::move(*held_);
    held_.reset();
    Queue(std::move(chunk), false);
    return true;
  }
  if (endQueued_) return false;
  std::optional<StreamDecoder::Chunk> chunk = decoder_.Take(wait);
  if (!chunk) return false;
  Queue(std::move(*chunk), false);
  return true;
}

void AudioStream::Queue(StreamDecoder::Chunk chunk, bool fadeIn) {
  if (!chunk.error.empty() && !errorLogged_) {
    errorLogged_ = true;
    Log::Error("Audio: '", clip_->Name(), "' stopped playing early: ", chunk.error);
  }
  const std::int64_t frames = static_cast<std::int64_t>(chunk.pcm.size()) / clip_->Channels();
  // Returning here leaves chunk.last unhandled until the chunk is really queued, so the end or the
  // next pass cannot get ahead of it.
  if (frames > 0 && free_.empty()) {
    held_ = std::move(chunk);  // queued as soon as a buffer comes back
    return;
  }
  if (fadeIn) {
    const std::int64_t ramp = std::min(frames, kFadeFrames);
    for (std::int64_t f = 0; f < ramp; ++f) {
      for (int c = 0; c < clip_->Channels(); ++c) {
        auto& sample = chunk.pcm[static_cast<std::size_t>(f * clip_->Channels() + c)];
        // The gain is f / 512: frame 0 is silent and frame 256 plays at half level.
        sample = static_cast<std::int16_t>(sample * f / kFadeFrames);
      }
    }
  }
  if (frames > 0) {
    const unsigned buffer = free_.back();
    free_.pop_back();
    const ALenum format = clip_->Channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    alBufferData(buffer, format, chunk.pcm.data(), static_cast<ALsizei>(chunk.pcm.size() * sizeof(std::int16_t)),
                 clip_->Frequency());
    alSourceQueueBuffers(source_, 1, &buffer);
    // Compared before the push, while back() is still the previous chunk.
    if (!queued_.empty() && chunk.start < queued_.back().start) wrapQueued_ = true;
    queued_.push_back({buffer, chunk.start, frames});
  }
  if (chunk.last) {
    // An error or an empty clip ends the stream even when looping; restarting an empty clip would
    // recurse without end.
    if (loop_ && chunk.error.empty() && clip_->Samples() > 0) {
      // The next pass follows without a gap; its first chunk is decoded here.
      Queue(decoder_.Restart(0), false);
    } else {
      endQueued_ = true;
    }
  }
}

void AudioStream::Start(std::int64_t frame, bool loop, bool fadeIn) {
  Unqueue(true);
  held_.reset();
  loop_ = loop;
  // Reset before Queue, which sets it again when the first chunk is also the last.
  endQueued_ = false;
  wrapQueued_ = false;
  // The first (short) chunk in before the source starts; the rest follows as it is decoded,
  // and the loop-back device's mix waits for what it needs (Feed).
  Queue(decoder_.Restart(std::clamp<std::int64_t>(frame, 0, std::max<std::int64_t>(clip_->Samples() - 1, 0))),
        fadeIn && frame > 0);
}

void AudioStream::SetLoop(bool loop) {
  if (loop == loop_) return;
  loop_ = loop;
  if (!loop && wrapQueued_) {
    // The next pass is queued already and OpenAL gives back only played buffers: go on from
    // here without it.
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    // Read before Start, which clears the queue that Position looks through.
    const auto at = static_cast<std::int64_t>(Position(offset));
    Start(at, false);
    if (state == AL_PLAYING || state == AL_PAUSED) alSourcePlay(source_);
    if (state == AL_PAUSED) alSourcePause(source_);
  } else if (loop && endQueued_) {
    endQueued_ = false;
    Queue(decoder_.Restart(0), false);
  }
}

double AudioStream::Feed(std::int64_t mixFrames, int mixRate) {
  Unqueue(false);
  std::int64_t mustCover = 0;
  if (mixFrames > 0 && mixRate > 0) {
    ALfloat pitch = 1;
    alGetSourcef(source_, AL_PITCH, &pitch);
    // The resampler reads a few frames past what it mixes.
    constexpr std::int64_t kPadding = 256;
    // For 735 output frames at 44100 Hz, a 44100 Hz clip at pitch 2 needs 1470 + 256 = 1726
    // frames.
    mustCover = static_cast<std::int64_t>(std::ceil(static_cast<double>(mixFrames) * pitch * clip_->Frequency() / mixRate)) +
                kPadding;
  }
  double waited = 0;
  while (!free_.empty() && (!endQueued_ || held_)) {
    // Checked again for each chunk, so waiting stops as soon as enough lies ahead and the other
    // buffers take only what is ready.
    const bool wait = mustCover > 0 && QueuedAhead() < mustCover;
    const auto before = std::chrono::steady_clock::now();
    const bool queued = QueueNext(wait);
    if (wait) waited += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    if (!queued) break;
  }
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state == AL_STOPPED && !queued_.empty() && !Finished()) {
    // The queue ran dry before it was refilled (the main thread stalled): go on.
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    if (processed < static_cast<ALint>(queued_.size())) {
      if (!underrunLogged_) Log::Warning("Audio: '", clip_->Name(), "' ran out of decoded sound for a moment");
      underrunLogged_ = true;
      alSourcePlay(source_);
    }
  }
  return waited;
}

double AudioStream::Position(double offset) const {
  double remaining = std::max(0.0, offset);
  // Each buffer carries its own start, so loops map correctly: with 500 frames from 1000 and then
  // a pass from 0, offset 700 gives 200.
  for (const Queued& q : queued_) {
    if (remaining < static_cast<double>(q.frames)) return static_cast<double>(q.start) + remaining;
    remaining -= static_cast<double>(q.frames);
  }
  return queued_.empty() ? 0.0 : static_cast<double>(queued_.back().start + queued_.back().frames);
}

bool AudioStream::Finished() const {
  // A source that stopped before the end was queued has only run dry, and AudioSource still
  // reports it as playing.
  if (!endQueued_) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state != AL_STOPPED) return false;
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  return processed >= static_cast<ALint>(queued_.size());
}

}  // namespace engine
