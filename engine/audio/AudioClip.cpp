/*
 * The two factories check their input and return null on bad values, so a clip that exists has one
 * or two channels and a positive rate. BufferOn uploads PCM to OpenAL on demand and caches the
 * result with a weak reference to its device; asking with another device drops the old buffer
 * first. Streamed clips keep only encoded bytes and never get a buffer.
 */
#include "engine/audio/AudioClip.h"

#include <AL/al.h>

#include <limits>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, std::vector<std::int16_t> samples, int channels,
                                              int frequency) {
  if (channels != 1 && channels != 2) {
    Log::Error("Audio clip '", name, "': ", channels, " channels (only mono and stereo are played)");
    return nullptr;
  }
  if (frequency <= 0) {
    Log::Error("Audio clip '", name, "': bad sample rate ", frequency);
    return nullptr;
  }
  // Relies on the channel check above, which rules out dividing by zero.
  if (samples.size() % static_cast<size_t>(channels) != 0) {
    Log::Error("Audio clip '", name, "': ", samples.size(), " samples is not a whole number of ", channels,
               "-channel frames");
    return nullptr;
  }
  // OpenAL sizes buffers with a signed 32-bit byte count.
  if (samples.size() * sizeof(std::int16_t) > static_cast<size_t>(std::numeric_limits<ALsizei>::max())) {
    Log::Error("Audio clip '", name, "': too long to play (", samples.size(), " samples)");
    return nullptr;
  }
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::FromMp3(std::string name, std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                              Mp3Details details) {
  if (!bytes) {
    Log::Error("Audio clip '", name, "': no MP3 to stream");
    return nullptr;
  }
  if (details.channels != 1 && details.channels != 2) {
    Log::Error("Audio clip '", name, "': ", details.channels, " channels (only mono and stereo are played)");
    return nullptr;
  }
  if (details.frequency <= 0 || details.frames < 0) {
    Log::Error("Audio clip '", name, "': bad sample rate ", details.frequency, " or length ", details.frames);
    return nullptr;
  }
  // The PCM stays empty; the length comes from the frame count in mp3_.
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), {}, details.channels, details.frequency));
  clip->streamed_ = true;
  clip->encoded_ = std::move(bytes);
  clip->mp3_ = std::move(details);
  return clip;
}

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency)
    : name_(std::move(name)), pcm_(std::move(samples)), channels_(channels), frequency_(frequency) {}

AudioClip::~AudioClip() { ReleaseBuffer(); }

void AudioClip::ReleaseBuffer() const {
  if (buffer_ == 0) return;
  // A buffer dies with its device; only delete it while that device is still open.
  if (auto device = bufferDevice_.lock()) {
    device->MakeCurrent();
    alDeleteBuffers(1, &buffer_);
  }
  // Zero marks "no buffer", so a second release does nothing.
  buffer_ = 0;
  bufferDevice_.reset();
}

unsigned AudioClip::BufferOn(const std::shared_ptr<AudioDevice>& device) const {
  if (!device || streamed_) return 0;
  // If the old device is gone, lock() gives null, which cannot equal the non-null device, so a
  // stale buffer id is not reused.
  if (buffer_ != 0 && bufferDevice_.lock() == device) return buffer_;
  ReleaseBuffer();
  // Must follow ReleaseBuffer, which may have made the old device current.
  device->MakeCurrent();
  // Clears any error left by earlier calls, so the check below reports only on alGenBuffers.
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) {
    Log::Error("Audio clip '", name_, "': OpenAL could not make a buffer");
    return 0;
  }
  const ALenum format = channels_ == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  // An empty clip still gets a valid (silent) one-frame buffer so sources can hold it.
  static const std::int16_t kSilence[2] = {0, 0};
  const void* data = pcm_.empty() ? static_cast<const void*>(kSilence) : pcm_.data();
  // For an empty clip this is one frame: 2 bytes mono, 4 stereo.
  const auto bytes = static_cast<ALsizei>(pcm_.empty() ? channels_ * sizeof(std::int16_t) : pcm_.size() * sizeof(std::int16_t));
  alBufferData(buffer, format, data, bytes, frequency_);
  if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
    Log::Error("Audio clip '", name_, "': OpenAL refused the samples (error 0x", std::hex, error, ")");
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  // Stored only after the upload succeeded, so a failure leaves buffer_ at 0 and the next call
  // tries again.
  buffer_ = buffer;
  bufferDevice_ = device;
  return buffer_;
}

}  // namespace engine
