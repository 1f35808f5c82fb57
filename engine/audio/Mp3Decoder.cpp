#include "engine/audio/Mp3Decoder.h"

#include <mpg123.h>
#include <sys/types.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace engine {
namespace {

// mpg123 reads through these, so it can seek to read the LAME header and the stream's end.
struct MemoryStream {
  std::span<const std::uint8_t> bytes;
  size_t position = 0;
};

mpg123_ssize_t ReadMemory(void* handle, void* out, size_t count) {
  auto* stream = static_cast<MemoryStream*>(handle);
  const size_t n = std::min(count, stream->bytes.size() - stream->position);
  if (n > 0) std::memcpy(out, stream->bytes.data() + stream->position, n);
  stream->position += n;
  return static_cast<mpg123_ssize_t>(n);
}

off_t SeekMemory(void* handle, off_t offset, int whence) {
  auto* stream = static_cast<MemoryStream*>(handle);
  off_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<off_t>(stream->position);
  if (whence == SEEK_END) base = static_cast<off_t>(stream->bytes.size());
  const off_t target = base + offset;
  if (target < 0 || target > static_cast<off_t>(stream->bytes.size())) return -1;
  stream->position = static_cast<size_t>(target);
  return target;
}

// Owns one decoder handle.
struct Handle {
  mpg123_handle* h = nullptr;
  ~Handle() {
    if (h) {
      mpg123_close(h);
      mpg123_delete(h);
    }
  }
};

std::string Fail(const std::string& name, const std::string& why) { return "MP3 '" + name + "': " + why; }

template <class Sample>
struct Decoded {
  std::vector<Sample> pcm;  // interleaved; empty on failure
  long rate = 0;
  int channels = 0;
  std::int64_t claimedFrames = 0;
  std::string error;
};

// The whole stream as `encoding` samples (MPG123_ENC_SIGNED_16 or MPG123_ENC_FLOAT_32), at
// most `maxSamples` of them.
template <class Sample>
Decoded<Sample> DecodeAs(std::span<const std::uint8_t> bytes, const std::string& name, std::stop_token stop,
                         int wanted, std::uint64_t maxSamples) {
  // Needed once per process by older mpg123 versions, harmless with newer ones.
  static std::once_flag initialised;
  std::call_once(initialised, [] { mpg123_init(); });

  Decoded<Sample> result;
  if (bytes.empty()) {
    result.error = Fail(name, "no data");
    return result;
  }
  int error = MPG123_OK;
  Handle decoder;
  decoder.h = mpg123_new(nullptr, &error);
  if (!decoder.h) {
    result.error = Fail(name, std::string("decoder not available: ") + mpg123_plain_strerror(error));
    return result;
  }
  mpg123_param(decoder.h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
  // Any rate, mono or stereo, always the wanted encoding.
  mpg123_format_none(decoder.h);
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i) mpg123_format(decoder.h, rates[i], MPG123_MONO | MPG123_STEREO, wanted);

  MemoryStream stream{bytes, 0};
  if (mpg123_replace_reader_handle(decoder.h, ReadMemory, SeekMemory, nullptr) != MPG123_OK ||
      mpg123_open_handle(decoder.h, &stream) != MPG123_OK) {
    result.error = Fail(name, std::string("cannot open: ") + mpg123_strerror(decoder.h));
    return result;
  }
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  if (mpg123_getformat(decoder.h, &rate, &channels, &encoding) != MPG123_OK) {
    result.error = Fail(name, std::string("no MPEG audio found: ") + mpg123_strerror(decoder.h));
    return result;
  }
  if (encoding != wanted || (channels != 1 && channels != 2)) {
    result.error = Fail(name, "unsupported sample format");
    return result;
  }

  std::vector<Sample> pcm;
  // The LAME/Xing header gives the length, but it is only a claim: no MPEG stream holds more
  // than 24 sample frames per byte (8 kbit/s at 24 kHz), so a forged header cannot make us
  // reserve more than the data could decode to.
  // mpg123 counts the length from the LAME/Xing header when there is one, else it
  // estimates it from the file's size.
  if (const off_t frames = mpg123_length(decoder.h); frames > 0) {
    result.claimedFrames = frames;
    const auto plausible = std::min<std::uint64_t>(static_cast<std::uint64_t>(frames), bytes.size() * std::uint64_t{24});
    pcm.reserve(static_cast<size_t>(std::min<std::uint64_t>(plausible * static_cast<std::uint64_t>(channels), maxSamples)));
  }
  std::vector<unsigned char> chunk(std::max<size_t>(mpg123_outblock(decoder.h), 16384));
  for (;;) {
    if (stop.stop_requested()) {
      result.error = Fail(name, "decoding cancelled");
      return result;
    }
    size_t done = 0;
    const int status = mpg123_read(decoder.h, chunk.data(), chunk.size(), &done);
    if (const size_t values = done / sizeof(Sample); values > 0) {
      const size_t old = pcm.size();
      pcm.resize(old + values);
      std::memcpy(pcm.data() + old, chunk.data(), values * sizeof(Sample));
    }
    if (pcm.size() > maxSamples) {
      result.error = Fail(name, "longer than a clip can hold");
      return result;
    }
    if (status == MPG123_DONE) break;
    if (status == MPG123_NEW_FORMAT) {
      long newRate = 0;
      int newChannels = 0;
      int newEncoding = 0;
      mpg123_getformat(decoder.h, &newRate, &newChannels, &newEncoding);
      if (newRate != rate || newChannels != channels || newEncoding != encoding) {
        result.error = Fail(name, "the audio format changes in the middle of the stream");
        return result;
      }
      continue;
    }
    if (status != MPG123_OK) {
      result.error = Fail(name, std::string("decoding failed: ") + mpg123_strerror(decoder.h));
      return result;
    }
  }
  if (pcm.empty()) {
    result.error = Fail(name, "no MPEG audio found");
    return result;
  }
  pcm.resize(pcm.size() - pcm.size() % static_cast<size_t>(channels));
  result.pcm = std::move(pcm);
  result.rate = rate;
  result.channels = channels;
  return result;
}

}  // namespace

Mp3DecodeResult Mp3Decoder::Decode(std::span<const std::uint8_t> bytes, std::string name, std::stop_token stop) {
  // A clip's samples must fit OpenAL's 32-bit byte count.
  constexpr std::uint64_t kMaxClipSamples = 0x7FFFFFFF / sizeof(std::int16_t);
  Decoded<std::int16_t> decoded =
      DecodeAs<std::int16_t>(bytes, name, std::move(stop), MPG123_ENC_SIGNED_16, kMaxClipSamples);
  Mp3DecodeResult result;
  if (decoded.pcm.empty()) {
    result.error = std::move(decoded.error);
    return result;
  }
  result.clip = AudioClip::FromPcm(std::move(name), std::move(decoded.pcm), decoded.channels,
                                   static_cast<int>(decoded.rate));
  if (!result.clip) result.error = "MP3: the decoded samples were refused";
  return result;
}

Mp3FloatResult Mp3Decoder::DecodeFloat(std::span<const std::uint8_t> bytes, std::string name, std::stop_token stop) {
  constexpr std::uint64_t kMaxFloatSamples = 0x7FFFFFFF / sizeof(float);
  Decoded<float> decoded = DecodeAs<float>(bytes, name, std::move(stop), MPG123_ENC_FLOAT_32, kMaxFloatSamples);
  return Mp3FloatResult{.samples = std::move(decoded.pcm),
                        .channels = decoded.channels,
                        .rate = static_cast<int>(decoded.rate),
                        .claimedFrames = decoded.claimedFrames,
                        .error = std::move(decoded.error)};
}

}  // namespace engine
