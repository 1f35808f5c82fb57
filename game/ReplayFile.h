#pragma once
// The replay file: a small versioned binary form of a Replay, little-endian throughout.
//
//   "NSWR"  u32 version  u32 payload size  payload  SHA-256 of everything before it (32 bytes)
//
// The payload holds the header fields (seed, song, content digest, player, flags, time,
// score), the court's carried-over values, the input tape (each frame's length, written only
// when it changes, and its events) and the song clock. Reading checks everything before a
// value is trusted: a file that is cut short, of another version, damaged or not a replay at
// all is refused with a sentence that says which, and nothing half-read comes out.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/Replay.h"

class ReplayFile {
 public:
  static constexpr std::uint32_t kVersion = 1;

  struct Decoded {
    std::optional<Replay> replay;
    std::string error;  // why there is none, e.g. "is cut short (120 of 4000 bytes)"
  };

  [[nodiscard]] static std::vector<std::uint8_t> Encode(const Replay& replay);
  [[nodiscard]] static Decoded Decode(std::span<const std::uint8_t> bytes);
  // The payload alone (what follows the size field), checked as Decode checks it.
  [[nodiscard]] static Decoded DecodePayload(std::span<const std::uint8_t> payload);
  // A file around `payload`: the header and the checksum Decode expects (tests, fuzzing).
  [[nodiscard]] static std::vector<std::uint8_t> Seal(std::span<const std::uint8_t> payload,
                                                      std::uint32_t version = kVersion);

  // Reads and decodes a file; the error then starts with the reason a read failed.
  [[nodiscard]] static Decoded Load(const std::filesystem::path& path);
  // Writes atomically; an empty string on success, else why not.
  [[nodiscard]] static std::string Save(const std::filesystem::path& path, const Replay& replay);

  // Bounds that keep a damaged count from asking for unbounded memory.
  static constexpr std::size_t kMaxText = 200;
  static constexpr double kMaxFrameSeconds = 10;
};
