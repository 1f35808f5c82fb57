#pragma once
// A sound held in memory as interleaved 16-bit PCM (one or two channels). Clips are made on
// any thread (the MP3 decoder makes them on a worker) and shared by the sources that play
// them; the OpenAL buffer is made on the main thread the first time a source takes the clip.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioDevice;

class AudioClip {
 public:
  // Null (with a logged error) when channels is not 1 or 2, the frequency is not positive,
  // or the sample count is not a whole number of frames.
  [[nodiscard]] static std::shared_ptr<AudioClip> FromPcm(std::string name, std::vector<std::int16_t> samples,
                                                          int channels, int frequency);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  [[nodiscard]] const std::string& Name() const { return name_; }
  [[nodiscard]] int Channels() const { return channels_; }
  [[nodiscard]] int Frequency() const { return frequency_; }
  // Sample frames (one sample per channel each).
  [[nodiscard]] std::int64_t Samples() const { return static_cast<std::int64_t>(pcm_.size()) / channels_; }
  // Seconds.
  [[nodiscard]] double Length() const { return static_cast<double>(Samples()) / frequency_; }
  // Interleaved samples, Channels() per frame.
  [[nodiscard]] std::span<const std::int16_t> Pcm() const { return pcm_; }

  // The clip's buffer on `device` (main thread only), made on first use; 0 when OpenAL
  // refused it (logged). A clip keeps one buffer, on the device that asked last.
  [[nodiscard]] unsigned BufferOn(const std::shared_ptr<AudioDevice>& device) const;

 private:
  AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency);
  void ReleaseBuffer() const;

  std::string name_;
  std::vector<std::int16_t> pcm_;
  int channels_;
  int frequency_;
  mutable unsigned buffer_ = 0;
  mutable std::weak_ptr<AudioDevice> bufferDevice_;
};

}  // namespace engine
