#pragma once
// A sound: either held in memory as interleaved 16-bit PCM (one or two channels; short
// effects), or streamed: an MP3 kept as its encoded bytes and decoded a little ahead of
// wherever a source plays it (songs; see AudioStream), so no copy of its samples is kept.
// Clips are made on any thread (the MP3 decoder makes them on a worker) and shared by the
// sources that play them; a PCM clip's OpenAL buffer is made on the main thread the first
// time a source takes it.
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioDevice;

class AudioClip {
 public:
  // What the MP3 decoder learnt of a stream by decoding it once.
  struct Mp3Details {
    int channels = 2;
    int frequency = 44100;
    std::int64_t frames = 0;   // exact, gapless
    std::vector<off_t> index;  // mpg123's frame offsets, for exact seeks
    off_t indexStep = 0;
  };

  // Null (with a logged error) when channels is not 1 or 2, the frequency is not positive,
  // or the sample count is not a whole number of frames.
  [[nodiscard]] static std::shared_ptr<AudioClip> FromPcm(std::string name, std::vector<std::int16_t> samples,
                                                          int channels, int frequency);
  // A streamed clip of `bytes`, an MP3 (null, logged, on the same grounds as FromPcm).
  [[nodiscard]] static std::shared_ptr<AudioClip> FromMp3(std::string name,
                                                          std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                          Mp3Details details);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  [[nodiscard]] const std::string& Name() const { return name_; }
  [[nodiscard]] int Channels() const { return channels_; }
  [[nodiscard]] int Frequency() const { return frequency_; }
  // Sample frames (one sample per channel each).
  [[nodiscard]] std::int64_t Samples() const {
    return streamed_ ? mp3_.frames : static_cast<std::int64_t>(pcm_.size()) / channels_;
  }
  // Seconds.
  [[nodiscard]] double Length() const { return static_cast<double>(Samples()) / frequency_; }
  // Interleaved samples, Channels() per frame; empty for a streamed clip.
  [[nodiscard]] std::span<const std::int16_t> Pcm() const { return pcm_; }

  [[nodiscard]] bool Streamed() const { return streamed_; }
  // A streamed clip's MP3, exactly as it was given; null for a PCM clip.
  [[nodiscard]] const std::shared_ptr<const std::vector<std::uint8_t>>& EncodedBytes() const { return encoded_; }
  [[nodiscard]] const Mp3Details& StreamDetails() const { return mp3_; }

  // A PCM clip's buffer on `device` (main thread only), made on first use; 0 when OpenAL
  // refused it (logged) and for a streamed clip. A clip keeps one buffer, on the device that
  // asked last.
  [[nodiscard]] unsigned BufferOn(const std::shared_ptr<AudioDevice>& device) const;

 private:
  AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency);
  void ReleaseBuffer() const;

  std::string name_;
  std::vector<std::int16_t> pcm_;
  bool streamed_ = false;
  std::shared_ptr<const std::vector<std::uint8_t>> encoded_;
  Mp3Details mp3_;
  int channels_;
  int frequency_;
  mutable unsigned buffer_ = 0;
  mutable std::weak_ptr<AudioDevice> bufferDevice_;
};

}  // namespace engine
