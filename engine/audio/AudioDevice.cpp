#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/core/Log.h"
#include "engine/core/StandardErrorCapture.h"

namespace engine {
namespace {

ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }

// The context runs at the songs' rate: a buffer at another rate than the device drifts
// against the sample count, and the song's sample offset is the game's clock.
ALCcontext* MakeContext(ALCdevice* device, int frequency, bool loopback) {
  if (loopback) {
    // No output limiter: its look-ahead delays the mix by about 1 ms, and the loop-back
    // device's sample offsets are taken as what is heard, sample for sample.
    const ALCint attributes[] = {ALC_FREQUENCY,        frequency,      ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,
                                 0};
    return alcCreateContext(device, attributes);
  }
  // No HRTF: the game's sounds are not placed in space, and HRTF would colour the music.
  const ALCint attributes[] = {ALC_FREQUENCY, frequency, ALC_HRTF_SOFT, ALC_FALSE, 0};
  return alcCreateContext(device, attributes);
}

}  // namespace

std::shared_ptr<AudioDevice> AudioDevice::OpenOutput(int frequency) {
  // OpenAL Soft and ALSA report on the probing on standard error: through the log instead.
  StandardErrorCapture libraryLines;
  ALCdevice* device = alcOpenDevice(nullptr);
  LogAudioLibraryLines(libraryLines.Finish());
  if (!device) {
    Log::Warning("Audio: no sound output device could be opened");
    return nullptr;
  }
  ALCcontext* context = MakeContext(device, frequency, false);
  if (!context) {
    Log::Warning("Audio: the sound output device refused a context at ", frequency, " Hz");
    alcCloseDevice(device);
    return nullptr;
  }
  return std::shared_ptr<AudioDevice>(new AudioDevice(device, context, false, frequency));
}

std::shared_ptr<AudioDevice> AudioDevice::OpenLoopback(int frequency) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    Log::Error("Audio: OpenAL has no loop-back device (ALC_SOFT_loopback)");
    return nullptr;
  }
  StandardErrorCapture libraryLines;
  ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
  LogAudioLibraryLines(libraryLines.Finish());
  if (!device) {
    Log::Error("Audio: the loop-back device could not be opened");
    return nullptr;
  }
  if (!alcIsRenderFormatSupportedSOFT(device, frequency, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
    Log::Error("Audio: the loop-back device cannot render 16-bit stereo at ", frequency, " Hz");
    alcCloseDevice(device);
    return nullptr;
  }
  ALCcontext* context = MakeContext(device, frequency, true);
  if (!context) {
    Log::Error("Audio: the loop-back device refused a context");
    alcCloseDevice(device);
    return nullptr;
  }
  return std::shared_ptr<AudioDevice>(new AudioDevice(device, context, true, frequency));
}

AudioDevice::AudioDevice(void* device, void* context, bool loopback, int frequency)
    : device_(device), context_(context), loopback_(loopback), frequency_(frequency) {
  MakeCurrent();
  latencyReport_ = alIsExtensionPresent("AL_SOFT_source_latency") == AL_TRUE;
  if (const ALCchar* name = alcGetString(Dev(device_), ALC_DEVICE_SPECIFIER)) name_ = name;
  ALCint actual = 0;
  alcGetIntegerv(Dev(device_), ALC_FREQUENCY, 1, &actual);
  if (actual > 0 && actual != frequency_) {
    Log::Warning("Audio: '", name_, "' runs at ", actual, " Hz instead of ", frequency_, " Hz");
    frequency_ = actual;
  }
  // Sounds are not placed in space: the listener stays at the origin, sources on it.
  alDistanceModel(AL_NONE);
}

AudioDevice::~AudioDevice() {
  if (alcGetCurrentContext() == Ctx(context_)) alcMakeContextCurrent(nullptr);
  alcDestroyContext(Ctx(context_));
  alcCloseDevice(Dev(device_));
}

void AudioDevice::MakeCurrent() const {
  if (alcGetCurrentContext() != Ctx(context_)) alcMakeContextCurrent(Ctx(context_));
}

void AudioDevice::Render(std::span<std::int16_t> out) const {
  if (!loopback_ || out.size() < 2) return;
  alcRenderSamplesSOFT(Dev(device_), out.data(), static_cast<ALCsizei>(out.size() / 2));
}

}  // namespace engine
