#include "engine/audio/AudioSource.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/HeardPosition.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 100.0f;

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct AudioSource::Impl {
  AudioSourceSettings settings;
  std::weak_ptr<AudioDevice> device;
  ALuint source = 0;
  std::int64_t pendingStart = 0;  // frames, applied by the next Play of a stopped source
  mutable HeardPosition heard;
  std::unique_ptr<AudioStream> stream;  // a streamed clip from its Play on
  Audio* streamFeeder = nullptr;        // the audio that feeds it (alive while the device is)
  int streamHandle = 0;                 // its place in that audio's feeding list

  // The device, made current, while it and the source exist.
  std::shared_ptr<AudioDevice> Live() const {
    if (source == 0) return nullptr;
    auto live = device.lock();
    if (live) live->MakeCurrent();
    return live;
  }

  ALint State() const {
    ALint state = AL_INITIAL;
    if (!Live()) return state;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // A stream between two refills may have stopped for want of sound: it still plays.
    if (stream && state == AL_STOPPED && !stream->Finished()) state = AL_PLAYING;
    return state;
  }

  bool Streamed() const { return settings.clip && settings.clip->Streamed(); }

  // With the device alive (Live()), so the feeder and the OpenAL objects are too.
  void DropStream() {
    if (streamFeeder && streamHandle != 0) streamFeeder->RemoveStream(streamHandle);
    streamFeeder = nullptr;
    streamHandle = 0;
    stream.reset();
  }

  // Queues the streamed clip from `frame`, ready for alSourcePlay.
  void StartStream(std::int64_t frame, bool fadeIn = false) {
    if (!stream) {
      stream = std::make_unique<AudioStream>(settings.clip, source);
      streamFeeder = Audio::Get();
      if (streamFeeder) streamHandle = streamFeeder->AddStream(*stream);
    }
    stream->Start(frame, settings.loop, fadeIn);
  }

  std::int64_t ClipFrames() const { return settings.clip ? settings.clip->Samples() : 0; }

  std::int64_t ClampFrames(std::int64_t frames) const {
    return std::clamp<std::int64_t>(frames, 0, std::max<std::int64_t>(0, ClipFrames() - 1));
  }

  void Attach() {
    auto live = Live();
    if (!live) return;
    DropStream();
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    // A stream loops by decoding its start again, never by the source going round its queue.
    alSourcei(source, AL_LOOPING, settings.loop && !Streamed() ? AL_TRUE : AL_FALSE);
    if (settings.clip && !Streamed()) {
      if (const unsigned buffer = settings.clip->BufferOn(live)) alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    }
  }

  // The mixer's offset in clip frames, with the output latency in seconds when reported.
  double RawOffset(double& latency) const {
    latency = 0;
    auto live = Live();
    if (!live) return 0;
    if (live->HasLatencyReport()) {
      ALint64SOFT values[2] = {0, 0};
      alGetSourcei64vSOFT(source, AL_SAMPLE_OFFSET_LATENCY_SOFT, values);
      latency = static_cast<double>(values[1]) * 1e-9;
      return static_cast<double>(values[0]) / 4294967296.0;  // 32.32 fixed point
    }
    ALint offset = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    return offset;
  }

  // The offset in clip frames: a stream's counts from its first queued buffer.
  double ClipOffset(double& latency) const {
    const double raw = RawOffset(latency);
    return stream ? stream->Position(raw) : raw;
  }
};

AudioSource::AudioSource(AudioSourceSettings settings) : impl_(std::make_unique<Impl>()) {
  impl_->settings = std::move(settings);
  impl_->settings.volume = std::clamp(impl_->settings.volume, 0.0f, 1.0f);
  impl_->settings.pitch = std::clamp(impl_->settings.pitch, kMinPitch, kMaxPitch);
  Audio* audio = Audio::Get();
  if (!audio || !audio->Device()) return;
  impl_->device = audio->Device();
  audio->Device()->MakeCurrent();
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) {
    Log::Error("Audio: OpenAL has no source left; this sound stays silent");
    return;
  }
  impl_->source = source;
  // Sounds are not placed in space: on the listener, stereo clips straight to left and right.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0, 0, 0);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0);
  alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
  alSourcei(source, AL_LOOPING, impl_->settings.loop ? AL_TRUE : AL_FALSE);
  alSourcef(source, AL_GAIN, impl_->settings.volume);
  alSourcef(source, AL_PITCH, impl_->settings.pitch);
  impl_->Attach();
}

AudioSource::~AudioSource() {
  if (!impl_) return;
  if (!impl_->Live() && impl_->stream) impl_->stream->Abandon();  // its device went first
  if (impl_->Live()) {
    impl_->DropStream();
    alSourceStop(impl_->source);
    alSourcei(impl_->source, AL_BUFFER, 0);
    alDeleteSources(1, &impl_->source);
  }
}

AudioSource::AudioSource(AudioSource&&) noexcept = default;

AudioSource& AudioSource::operator=(AudioSource&& other) noexcept {
  if (this != &other) {
    AudioSource dying(std::move(*this));
    impl_ = std::move(other.impl_);
  }
  return *this;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  impl_->settings.clip = std::move(clip);
  impl_->pendingStart = 0;
  impl_->heard.Reset();
  impl_->Attach();
}

const std::shared_ptr<const AudioClip>& AudioSource::Clip() const { return impl_->settings.clip; }

void AudioSource::SetLoop(bool loop) {
  impl_->settings.loop = loop;
  if (!impl_->Live()) return;
  if (impl_->Streamed()) {
    if (impl_->stream) impl_->stream->SetLoop(loop);
    return;
  }
  alSourcei(impl_->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool AudioSource::Loop() const { return impl_->settings.loop; }

void AudioSource::SetVolume(float volume) {
  impl_->settings.volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (impl_->Live()) alSourcef(impl_->source, AL_GAIN, impl_->settings.volume);
}

float AudioSource::Volume() const { return impl_->settings.volume; }

void AudioSource::SetPitch(float pitch) {
  impl_->settings.pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch);
  if (impl_->Live()) alSourcef(impl_->source, AL_PITCH, impl_->settings.pitch);
}

float AudioSource::Pitch() const { return impl_->settings.pitch; }

void AudioSource::Play() {
  const std::int64_t start = impl_->State() == AL_PLAYING || impl_->State() == AL_PAUSED ? 0 : impl_->pendingStart;
  impl_->pendingStart = 0;
  impl_->heard.Reset();
  if (!impl_->settings.clip || !impl_->Live()) return;
  if (impl_->Streamed()) {
    impl_->StartStream(start, true);
    alSourcePlay(impl_->source);
    return;
  }
  // From the initial state the offset set here is where the mixer starts.
  alSourceRewind(impl_->source);
  if (start > 0) alSourcei(impl_->source, AL_SAMPLE_OFFSET, static_cast<ALint>(start));
  alSourcePlay(impl_->source);
}

void AudioSource::Pause() {
  if (impl_->State() == AL_PLAYING) alSourcePause(impl_->source);
}

void AudioSource::UnPause() {
  if (impl_->State() != AL_PAUSED) return;
  alSourcePlay(impl_->source);
}

void AudioSource::Stop() {
  impl_->pendingStart = 0;
  impl_->heard.Reset();
  if (!impl_->Live()) return;
  alSourceStop(impl_->source);
  impl_->DropStream();
}

bool AudioSource::IsPlaying() const { return impl_->State() == AL_PLAYING; }

bool AudioSource::IsPaused() const { return impl_->State() == AL_PAUSED; }

double AudioSource::TimeSamples() const {
  const ALint state = impl_->State();
  if (state != AL_PLAYING && state != AL_PAUSED) return static_cast<double>(impl_->pendingStart);
  double latency = 0;
  const double offset = impl_->ClipOffset(latency);
  auto live = impl_->Live();
  // The loop-back device is mixed frame by frame with the clock: its offset is exact.
  if (!live || live->IsLoopback()) return offset;
  HeardPositionInput in;
  in.paused = state == AL_PAUSED;
  in.offset = offset;
  in.latency = latency;
  in.now = SteadySeconds();
  in.rate = impl_->settings.clip->Frequency() * static_cast<double>(impl_->settings.pitch);
  in.length = static_cast<double>(impl_->ClipFrames());
  in.loop = impl_->settings.loop;
  return impl_->heard.Update(in);
}

double AudioSource::Time() const {
  if (!impl_->settings.clip) return 0;
  return TimeSamples() / impl_->settings.clip->Frequency();
}

void AudioSource::SetTime(double seconds) {
  if (!impl_->settings.clip || !std::isfinite(seconds)) return;
  SetTimeSamples(std::llround(seconds * impl_->settings.clip->Frequency()));
}

void AudioSource::SetTimeSamples(std::int64_t frames) {
  if (!impl_->settings.clip) return;
  const std::int64_t clamped = impl_->ClampFrames(frames);
  impl_->heard.Reset();
  const ALint state = impl_->State();
  if ((state == AL_PLAYING || state == AL_PAUSED) && impl_->stream) {
    impl_->StartStream(clamped);
    alSourcePlay(impl_->source);
    if (state == AL_PAUSED) alSourcePause(impl_->source);  // the loop-back device mixes nothing between
  } else if (state == AL_PLAYING || state == AL_PAUSED) {
    alSourcei(impl_->source, AL_SAMPLE_OFFSET, static_cast<ALint>(clamped));
  } else {
    impl_->pendingStart = clamped;
  }
}

}  // namespace engine
