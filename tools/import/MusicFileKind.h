#pragma once
// What kind of file a player handed us, told from its first bytes (never from its name): the
// kinds we import, the copy-protected containers we refuse with a reason, and the rest.
#include <cstdint>
#include <span>
#include <string>

namespace song_import {

enum class MusicFileKind { Midi, Mp3, Wav, Flac, OggVorbis, Protected, Unsupported, Unknown };

struct SniffResult {
  MusicFileKind kind = MusicFileKind::Unknown;
  std::string format;  // for Protected and Unsupported: what the file is ("a WMA file")
};

[[nodiscard]] SniffResult SniffMusicFile(std::span<const std::uint8_t> bytes);
[[nodiscard]] bool IsAudio(MusicFileKind kind);

}  // namespace song_import
