#pragma once
// One open libmpg123 decoder over MPEG audio held in memory (engine-internal): gapless (the
// encoder's delay and padding, from the LAME header, are cut, so frame 0 is the song's time
// 0), any rate, mono or stereo, in one sample encoding. Used by the whole-file decodes and by
// the stream that feeds a playing song; one thread at a time.
#include <mpg123.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Mp3Reader {
 public:
  // `bytes` must outlive the reader. `encoding`: MPG123_ENC_SIGNED_16 or MPG123_ENC_FLOAT_32.
  Mp3Reader(std::span<const std::uint8_t> bytes, std::string name, int encoding);
  ~Mp3Reader();
  Mp3Reader(const Mp3Reader&) = delete;
  Mp3Reader& operator=(const Mp3Reader&) = delete;

  // Empty when the stream opened and its format is one we play; else why not.
  [[nodiscard]] const std::string& Error() const { return error_; }
  [[nodiscard]] long Rate() const { return rate_; }
  [[nodiscard]] int Channels() const { return channels_; }
  // The header's claim of the length in sample frames (not to be trusted); 0 when none.
  [[nodiscard]] std::int64_t ClaimedFrames() const;

  enum class Status { Ok, Done, Failed };
  // Decodes into `out` (bytes); `done` is how many were written. Failed sets Error(): a
  // decoder error, or a format change in the middle of the stream.
  Status Read(std::span<unsigned char> out, std::size_t& done);
  // Goes to sample frame `frame` (exact); false with Error() set when it cannot.
  bool Seek(std::int64_t frame);
  // mpg123's index of frame offsets, built while reading: handed to another reader of the
  // same bytes it makes seeking there exact without reading up to the place.
  [[nodiscard]] std::vector<off_t> Index(off_t& step) const;
  void UseIndex(std::vector<off_t> index, off_t step);

  // "MP3 '<name>': <why>"
  [[nodiscard]] std::string Fail(const std::string& why) const;

 private:
  struct Memory {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
  };
  static mpg123_ssize_t ReadMemory(void* handle, void* out, std::size_t count);
  static off_t SeekMemory(void* handle, off_t offset, int whence);

  std::string name_;
  Memory memory_;
  mpg123_handle* handle_ = nullptr;
  int encoding_ = 0;
  long rate_ = 0;
  int channels_ = 0;
  std::string error_;
  std::vector<off_t> index_;  // kept alive for mpg123, which reads it in place
};

}  // namespace engine
