#pragma once
// Writes 16-bit PCM to a RIFF/WAVE file as it is produced (the headless mix for --wav).
// The header's sizes are filled in by Close (and the destructor). A failed write (a full
// disk) is logged once; the writer then stops, keeping what was written so far.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>

namespace engine {

class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // False (logged) when the file cannot be made.
  bool Open(const std::filesystem::path& path, int channels, int frequency);
  // Appends interleaved samples; ignored once a write failed or when not open.
  void Write(std::span<const std::int16_t> samples);
  // Appends `frames` frames of silence.
  void WriteSilence(std::int64_t frames);
  // Fills in the header and closes the file. False when anything could not be written.
  bool Close();

  [[nodiscard]] bool IsOpen() const { return file_ != nullptr; }
  [[nodiscard]] std::int64_t FramesWritten() const { return dataBytes_ / (2 * channels_); }

 private:
  void Fail(const char* what);

  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  int channels_ = 2;
  int frequency_ = 44100;
  std::int64_t dataBytes_ = 0;
  bool failed_ = false;
};

}  // namespace engine
