/*
 * Picks an output device once, then works from a hook at the start of each frame. On the loop-back
 * device the hook turns clock time into a number of frames due, feeds the streams for that many,
 * then mixes them and passes them to the WAV writer. On a sound card it only tops up the streams.
 * rendered_ ties mix, file and clock together, so whatever produces output has to advance it.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::int64_t kChunkFrames = 4096;

}  // namespace

Audio::Audio(App& app, AudioSettings settings) : app_(app), settings_(std::move(settings)) {
  if (!settings_.loopback) {
    device_ = AudioDevice::OpenOutput(settings_.frequency);
    if (!device_) Log::Warning("Audio: playing silently on the loop-back device; the game keeps time without sound");
  }
  // Reached both when loop-back was asked for and when the sound card did not open.
  if (!device_) device_ = AudioDevice::OpenLoopback(settings_.frequency);
  if (!device_) {
    Log::Error("Audio: no audio device at all; every sound is skipped");
    return;
  }
  if (device_->IsLoopback()) {
    // Output sample n belongs to unscaled time n / rate, also when audio starts mid-run.
    rendered_ = static_cast<std::int64_t>(std::floor(app_.GetClock().UnscaledTime() * device_->Frequency() + 1e-6));
    // Silence for the frames before audio started keeps sample n of the file at time n / rate.
    if (settings_.wavOutput && wav_.Open(*settings_.wavOutput, 2, device_->Frequency())) wav_.WriteSilence(rendered_);
    frameHook_ = app_.AddHook(FramePhase::BeginFrame, [this] { RenderToClock(); });
  } else {
    // The sound card mixes on its own: the streams are topped up once a frame.
    frameHook_ = app_.AddHook(FramePhase::BeginFrame, [this] { FeedStreams(0); });
  }
  if (!device_->IsLoopback() && settings_.wavOutput) {
    Log::Warning("Audio: --wav records only the loop-back mix (headless or without a sound card); '",
                 settings_.wavOutput->string(), "' is not written");
  }
  shutdownHook_ = app_.AddHook(FramePhase::Shutdown, [this] { CloseWav(); });
  Log::Info("Audio: ", device_->IsLoopback() ? "loop-back device" : device_->Name(), " at ", device_->Frequency(),
            " Hz");
}

Audio::~Audio() {
  // A hook id of 0 means none was added, as when the constructor returned early without a device.
  // The hooks capture this, so they must not outlive the object.
  if (frameHook_) app_.RemoveHook(frameHook_);
  if (shutdownHook_) app_.RemoveHook(shutdownHook_);
  CloseWav();
}

Audio* Audio::Get() {
  App* app = App::Current();
  if (!app) return nullptr;
  if (auto* audio = app->GetSubsystem<Audio>()) return audio;
  AudioSettings settings;
  settings.loopback = app->Headless();
  settings.wavOutput = app->Settings().wavOutput;
  return &app->AddSubsystem<Audio>(*app, std::move(settings));
}

bool Audio::IsLoopback() const { return device_ && device_->IsLoopback(); }

int Audio::Frequency() const { return device_ ? device_->Frequency() : settings_.frequency; }

void Audio::RenderToClock() {
  if (!IsLoopback()) return;
  // The total is worked out from absolute time, so fractions never pile up: at 44100 Hz and 144
  // frames a second, 306.25 are due per frame, mixed as 306, 306, 306, 307. The 1e-6 keeps a
  // product a hair under a whole number from losing a sample.
  const auto due =
      static_cast<std::int64_t>(std::floor(app_.GetClock().UnscaledTime() * device_->Frequency() + 1e-6));
  if (due > rendered_) {
    // Feeding comes first, so the streams hold the samples this mix is about to take.
    FeedStreams(due - rendered_);
    RenderFrames(due - rendered_);
  }
}

int Audio::AddStream(AudioStream& stream) {
  streams_.emplace_back(nextStream_, &stream);
  return nextStream_++;
}

void Audio::RemoveStream(int handle) {
  std::erase_if(streams_, [handle](const auto& entry) { return entry.first == handle; });
}

void Audio::FeedStreams(std::int64_t mixFrames) {
  if (streams_.empty() || !device_) return;
  device_->MakeCurrent();
  double waited = 0;
  for (const auto& [handle, stream] : streams_) waited += stream->Feed(mixFrames, device_->Frequency());
  // Only the loop-back device, mixing ahead of a simulated clock, ever waits for a decoder.
  app_.NoteWait(waited);
}

void Audio::RenderFrames(std::int64_t frames) {
  device_->MakeCurrent();
  mix_.resize(static_cast<size_t>(kChunkFrames) * 2);
  // A long gap is mixed in pieces so mix_ stays at one chunk: 10000 frames go as 4096, 4096 and
  // 1808.
  while (frames > 0) {
    const std::int64_t n = std::min(frames, kChunkFrames);
    const std::span<std::int16_t> chunk(mix_.data(), static_cast<size_t>(n) * 2);
    device_->Render(chunk);
    wav_.Write(chunk);
    rendered_ += n;
    frames -= n;
  }
}

void Audio::CloseWav() {
  if (!wav_.IsOpen()) return;
  const double seconds = static_cast<double>(wav_.FramesWritten()) / Frequency();
  // wav_ is opened only when wavOutput is set, so the path exists here.
  if (wav_.Close()) Log::Info("Audio: wrote ", seconds, " s of the mix to '", settings_.wavOutput->string(), "'");
}

}  // namespace engine
