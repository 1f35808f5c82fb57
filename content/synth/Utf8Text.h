#pragma once
// Turns the bytes of a MIDI text event into valid UTF-8: well-formed sequences are kept and
// every ill-formed one becomes U+FFFD, so texts from any file can be shown and written as JSON.
#include <cstdint>
#include <span>
#include <string>

namespace Orbrook::Synth::BinaryContent {

[[nodiscard]] std::string DecodeUtf8(std::span<const std::uint8_t> bytes);

}  // namespace Orbrook::Synth::BinaryContent
