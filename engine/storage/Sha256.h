#pragma once
// The SHA-256 digest of some bytes, and its hex form: a fingerprint of a file's contents
// that a saved file can carry to tell whether what it refers to has changed.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace engine {

using Sha256Digest = std::array<std::uint8_t, 32>;

// All zeros only if the cryptography library fails (which it does not on a working system).
[[nodiscard]] Sha256Digest Sha256(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::string ToHex(const Sha256Digest& digest);

}  // namespace engine
