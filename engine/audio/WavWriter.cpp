/*
 * Streams samples into a WAV file whose length is not known until the end: Open writes a 44-byte
 * header that claims no data, Write and WriteSilence append behind it, and Close seeks back to put
 * the real sizes in. dataBytes_ counts just the bytes of writes that succeeded, and the final
 * header is built from it. Once failed_ is set nothing more is appended, but the file stays open
 * until Close.
 */
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// RIFF sizes are 32-bit; stop short of them rather than write a file no reader accepts.
constexpr std::int64_t kMaxDataBytes = 0xFFFFFFFFLL - 36;

// Stores the lowest byte first whatever the machine's own order: 44100 (0xAC44) becomes 44 AC 00
// 00.
void PutU32(unsigned char* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}
void PutU16(unsigned char* at, std::uint16_t value) {
  at[0] = static_cast<unsigned char>(value);
  at[1] = static_cast<unsigned char>(value >> 8);
}

std::array<unsigned char, 44> Header(int channels, int frequency, std::int64_t dataBytes) {
  std::array<unsigned char, 44> h{};
  std::memcpy(h.data(), "RIFF", 4);
  PutU32(h.data() + 4, static_cast<std::uint32_t>(36 + dataBytes));
  std::memcpy(h.data() + 8, "WAVEfmt ", 8);
  PutU32(h.data() + 16, 16);
  PutU16(h.data() + 20, 1);  // PCM
  PutU16(h.data() + 22, static_cast<std::uint16_t>(channels));
  PutU32(h.data() + 24, static_cast<std::uint32_t>(frequency));
  // Bytes per second, then bytes per frame: 44100 Hz stereo gives 44100 * 2 * 2 = 176400 and 2 * 2
  // = 4.
  PutU32(h.data() + 28, static_cast<std::uint32_t>(frequency * channels * 2));
  PutU16(h.data() + 32, static_cast<std::uint16_t>(channels * 2));
  PutU16(h.data() + 34, 16);
  std::memcpy(h.data() + 36, "data", 4);
  PutU32(h.data() + 40, static_cast<std::uint32_t>(dataBytes));
  return h;
}

}  // namespace

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::filesystem::path& path, int channels, int frequency) {
  // Finishes a file still open from an earlier call before the fields its header needs are
  // overwritten.
  Close();
  path_ = path;
  channels_ = channels;
  frequency_ = frequency;
  dataBytes_ = 0;
  failed_ = false;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    Log::Error("Audio: cannot write '", path.string(), "': ", std::strerror(errno));
    return false;
  }
  const auto header = Header(channels_, frequency_, 0);
  if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) Fail("the header");
  return !failed_;
}

void WavWriter::Fail(const char* what) {
  if (!failed_) Log::Error("Audio: writing ", what, " of '", path_.string(), "' failed: ", std::strerror(errno));
  failed_ = true;
}

void WavWriter::Write(std::span<const std::int16_t> samples) {
  if (!file_ || failed_ || samples.empty()) return;
  const std::int64_t bytes = static_cast<std::int64_t>(samples.size_bytes());
  // Checked before writing, so a block that would cross the limit is left out whole and 36 +
  // dataBytes_ still fits the header's 32 bits.
  if (dataBytes_ + bytes > kMaxDataBytes) {
    Log::Error("Audio: '", path_.string(), "' reached the WAV size limit; the rest of the mix is not written");
    failed_ = true;
    return;
  }
  // WAV is little-endian, as is every machine the game runs on.
  if (std::fwrite(samples.data(), 1, samples.size_bytes(), file_) != samples.size_bytes()) {
    Fail("samples");
    return;
  }
  dataBytes_ += bytes;
}

void WavWriter::WriteSilence(std::int64_t frames) {
  // One buffer serves every round: 10000 frames go out as 4096, 4096 and 1808.
  std::vector<std::int16_t> zeros(4096 * static_cast<size_t>(channels_), 0);
  while (frames > 0 && !failed_ && file_) {
    const std::int64_t n = std::min<std::int64_t>(frames, 4096);
    Write(std::span<const std::int16_t>(zeros.data(), static_cast<size_t>(n * channels_)));
    frames -= n;
  }
}

bool WavWriter::Close() {
  if (!file_) return !failed_;
  const auto header = Header(channels_, frequency_, dataBytes_);
  if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(header.data(), 1, header.size(), file_) != header.size()) {
    Fail("the header");
  }
  // fclose writes out what is still buffered, so it can be the first call to fail; the stream is
  // gone even then, hence the pointer is dropped in both cases.
  if (std::fclose(file_) != 0) Fail("the end");
  file_ = nullptr;
  return !failed_;
}

}  // namespace engine
