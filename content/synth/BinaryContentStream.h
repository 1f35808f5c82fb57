#pragma once
// A read-only cursor over bytes in memory: the stream a MIDI file is read from. Every read
// is checked against the end; reading past it raises BinaryContentReadError.
#include <cstdint>
#include <span>

#include "content/synth/BinaryContentLoadError.h"

namespace Orbrook::Synth::BinaryContent {

class BinaryContentStream {
 public:
  explicit BinaryContentStream(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  [[nodiscard]] size_t Remaining() const { return bytes_.size() - position_; }

  // The next `count` bytes, consumed.
  std::span<const std::uint8_t> Read(size_t count) {
    if (count > Remaining()) throw BinaryContentReadError("Unexpected end of file");
    const auto taken = bytes_.subspan(position_, count);
    position_ += count;
    return taken;
  }
  std::uint16_t ReadUInt16() {
    const auto b = Read(2);
    return static_cast<std::uint16_t>((b[0] << 8) | b[1]);
  }
  std::uint32_t ReadUInt32() {
    const auto b = Read(4);
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
  }
  // Frees nothing; kept so the reader's "close in every case" step is explicit.
  void Close() { position_ = bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  size_t position_ = 0;
};

}  // namespace Orbrook::Synth::BinaryContent
