/*
 * Walks the input once: SequenceLength says how many bytes at a position form one legal character,
 * and DecodeUtf8 copies that many or, on 0, writes a replacement and tries again at the next byte.
 */
#include "content/synth/Utf8Text.h"

namespace Orbrook::Synth::BinaryContent {
namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence starting at bytes[i], or 0 (Unicode table 3-7).
size_t SequenceLength(std::span<const std::uint8_t> bytes, size_t i) {
  const std::uint8_t b0 = bytes[i];
  const size_t left = bytes.size() - i;
  auto cont = [&](size_t k, std::uint8_t lo = 0x80, std::uint8_t hi = 0xBF) {
    return k < left && bytes[i + k] >= lo && bytes[i + k] <= hi;
  };
  if (b0 < 0x80) return 1;
  if (b0 >= 0xC2 && b0 <= 0xDF) return cont(1) ? 2 : 0;
  if (b0 == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
  if ((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE || b0 == 0xEF) return cont(1) && cont(2) ? 3 : 0;
  // A second byte above 9F would encode a surrogate, U+D800 to U+DFFF, which UTF-8 forbids.
  if (b0 == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
  if (b0 == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
  if (b0 >= 0xF1 && b0 <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
  if (b0 == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
  return 0;
}

}  // namespace

std::string DecodeUtf8(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const size_t length = SequenceLength(bytes, i);
    if (length == 0) {
      text += kReplacement;
      // Only one byte is skipped, so good text after a broken lead byte survives: E2 41 gives
      // U+FFFD, then "A".
      ++i;
    } else {
      text.append(reinterpret_cast<const char*>(bytes.data() + i), length);
      i += length;
    }
  }
  return text;
}

}  // namespace Orbrook::Synth::BinaryContent
