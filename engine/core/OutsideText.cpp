/*
 * Walks the text once and builds a copy for the log: printable ASCII passes through, newline,
 * return and tab get short escapes, well-formed UTF-8 from U+00A0 up is copied whole, and other
 * bytes become \x with two hex digits. SequenceLength decides what is well formed. The limit
 * counts bytes of input, so the result can be longer than it.
 */
#include "engine/core/OutsideText.h"

#include <cstdint>

#include "engine/core/Log.h"

namespace engine {
namespace {

void AppendHex(std::string& out, unsigned char byte) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xf];
}

// The length of the well-formed UTF-8 sequence at `text[i]` (shortest form, no surrogates,
// at most U+10FFFF), or 0.
std::size_t SequenceLength(std::string_view text, std::size_t i, std::uint32_t& codePoint) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  // 0xc0 and 0xc1 could only start overlong forms, and leads above 0xf4 only code points past
  // U+10FFFF, so neither is accepted.
  if (lead >= 0xc2 && lead <= 0xdf) length = 2;
  else if (lead >= 0xe0 && lead <= 0xef) length = 3;
  else if (lead >= 0xf0 && lead <= 0xf4) length = 4;
  else return 0;
  if (i + length > text.size()) return 0;
  // Keeps the lead's payload bits: for 0xe2 the mask is 0x0f and leaves 2, and the bytes 0x82 0xac
  // then bring the value to 0x20ac.
  codePoint = lead & (0x7f >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xc0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(k) & 0x3f);
  }
  const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
  if (overlong || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff)) return 0;
  return length;
}

}  // namespace

std::string OutsideText(std::string_view text, std::size_t limit) {
  std::string out;
  const std::size_t shown = text.size() > limit ? limit : text.size();
  out.reserve(shown + 32);
  for (std::size_t i = 0; i < shown;) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    switch (c) {
      case '\n': out += "\\n"; ++i; continue;
      case '\r': out += "\\r"; ++i; continue;
      case '\t': out += "\\t"; ++i; continue;
      default: break;
    }
    std::uint32_t codePoint = 0;
    // Looks at the whole text, not just the shown part, so a character split by the cut is
    // recognised instead of being escaped as broken bytes.
    const std::size_t length = c >= 0x80 ? SequenceLength(text, i, codePoint) : 0;
    if (length > 0 && i + length > shown) break;  // a character the cut falls in is left out whole
    // C1 controls (U+0080 to U+009F) act on terminals as well.
    if (length > 0 && codePoint >= 0xa0) {
      out.append(text.substr(i, length));
      i += length;
    } else if (length > 0) {
      for (std::size_t k = 0; k < length; ++k) AppendHex(out, static_cast<unsigned char>(text[i + k]));
      i += length;
    } else {
      AppendHex(out, c);
      ++i;
    }
  }
  if (shown < text.size()) out += Concat("... (cut; ", text.size(), " bytes in all)");
  return out;
}

}  // namespace engine
