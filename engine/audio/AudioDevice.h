#pragma once
// One OpenAL device with its context: the sound card, or the loop-back device whose output
// the engine renders itself (headless, or when no sound card opens). Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

class AudioDevice {
 public:
  // The default output device at `frequency`; null (with a logged warning) when none opens.
  [[nodiscard]] static std::shared_ptr<AudioDevice> OpenOutput(int frequency);
  // A loop-back device rendering 16-bit stereo at `frequency`; null (logged error) on failure.
  [[nodiscard]] static std::shared_ptr<AudioDevice> OpenLoopback(int frequency);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Makes this device's context the current one (a no-op when it already is).
  void MakeCurrent() const;
  [[nodiscard]] bool IsLoopback() const { return loopback_; }
  [[nodiscard]] int Frequency() const { return frequency_; }
  [[nodiscard]] const std::string& Name() const { return name_; }
  // Whether sources report their offset with the output latency (AL_SOFT_source_latency).
  [[nodiscard]] bool HasLatencyReport() const { return latencyReport_; }

  // Loop-back only: mixes the next out.size() / 2 stereo frames into `out`.
  void Render(std::span<std::int16_t> out) const;

 private:
  AudioDevice(void* device, void* context, bool loopback, int frequency);

  void* device_;   // ALCdevice*
  void* context_;  // ALCcontext*
  bool loopback_;
  int frequency_;
  bool latencyReport_ = false;
  std::string name_;
};

}  // namespace engine
