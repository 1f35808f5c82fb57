#include "tools/import/MusicFileKind.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace song_import {
namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view magic, size_t at = 0) {
  return bytes.size() >= at + magic.size() && std::memcmp(bytes.data() + at, magic.data(), magic.size()) == 0;
}

bool Contains(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> needle) {
  return std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end();
}

bool Contains(std::span<const std::uint8_t> bytes, std::string_view needle) {
  return Contains(bytes, std::span(reinterpret_cast<const std::uint8_t*>(needle.data()), needle.size()));
}

// An MPEG audio frame header (layer I to III) at `at`: sync, a real version, layer, bitrate
// and rate.
bool MpegFrameAt(std::span<const std::uint8_t> bytes, size_t at) {
  if (bytes.size() < at + 4) return false;
  const std::uint8_t* h = bytes.data() + at;
  if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return false;
  const int version = (h[1] >> 3) & 3, layer = (h[1] >> 1) & 3, bitrate = h[2] >> 4, rate = (h[2] >> 2) & 3;
  return version != 1 && layer != 0 && bitrate != 0 && bitrate != 15 && rate != 3;
}

// ASF's header object, and the objects that say its content is encrypted.
constexpr std::array<std::uint8_t, 16> kAsfHeader{0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                                  0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr std::array<std::uint8_t, 16> kAsfContentEncryption{0xFB, 0xB3, 0x11, 0x22, 0x23, 0xBD, 0xD2, 0x11,
                                                             0xB4, 0xB7, 0x00, 0xA0, 0xC9, 0x55, 0xFC, 0x6E};
constexpr std::array<std::uint8_t, 16> kAsfExtendedEncryption{0x14, 0xE6, 0x8A, 0x29, 0x22, 0x26, 0x17, 0x4C,
                                                              0xB9, 0x35, 0xDA, 0xE0, 0x7E, 0xE9, 0x28, 0x9C};

}  // namespace

bool IsAudio(MusicFileKind kind) {
  return kind == MusicFileKind::Mp3 || kind == MusicFileKind::Wav || kind == MusicFileKind::Flac ||
         kind == MusicFileKind::OggVorbis;
}

SniffResult SniffMusicFile(std::span<const std::uint8_t> bytes) {
  if (StartsWith(bytes, "MThd")) return {MusicFileKind::Midi, {}};
  if (StartsWith(bytes, "RIFF") && StartsWith(bytes, "RMID", 8)) return {MusicFileKind::Midi, {}};
  if (StartsWith(bytes, "RIFF") && StartsWith(bytes, "WAVE", 8)) return {MusicFileKind::Wav, {}};
  if (StartsWith(bytes, "fLaC")) return {MusicFileKind::Flac, {}};
  if (StartsWith(bytes, "OggS")) {
    // Only Vorbis: the first page's packet names its codec.
    const auto head = bytes.first(std::min<size_t>(bytes.size(), 256));
    if (Contains(head, "\x01vorbis")) return {MusicFileKind::OggVorbis, {}};
    if (Contains(head, "OpusHead")) return {MusicFileKind::Unsupported, "an Opus file"};
    return {MusicFileKind::Unsupported, "an Ogg file that holds no Vorbis audio"};
  }
  if (StartsWith(bytes, "ID3") || MpegFrameAt(bytes, 0)) return {MusicFileKind::Mp3, {}};
  if (bytes.size() >= 16 && std::equal(kAsfHeader.begin(), kAsfHeader.end(), bytes.begin())) {
    const auto header = bytes.first(std::min<size_t>(bytes.size(), 1 << 20));
    if (Contains(header, kAsfContentEncryption) || Contains(header, kAsfExtendedEncryption)) {
      return {MusicFileKind::Protected, "a copy-protected (DRM) Windows Media file"};
    }
    return {MusicFileKind::Unsupported, "a Windows Media file"};
  }
  if (StartsWith(bytes, "ftyp", 4)) {
    // Protected MPEG-4 audio keeps its keys in a 'sinf' box and names its samples 'drms'.
    if (Contains(bytes, "drms") || Contains(bytes, "sinf") || Contains(bytes, "enca")) {
      return {MusicFileKind::Protected, "a copy-protected (DRM) MPEG-4 audio file"};
    }
    return {MusicFileKind::Unsupported, "an MPEG-4 (AAC) file"};
  }
  if (StartsWith(bytes, "ea3") || StartsWith(bytes, "EA3")) {
    return {MusicFileKind::Protected, "a copy-protected (DRM) ATRAC file"};
  }
  if (StartsWith(bytes, "FORM") && (StartsWith(bytes, "AIFF", 8) || StartsWith(bytes, "AIFC", 8))) {
    return {MusicFileKind::Unsupported, "an AIFF file"};
  }
  return {};
}

}  // namespace song_import
