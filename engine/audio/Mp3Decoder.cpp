#include "engine/audio/Mp3Decoder.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/audio/Mp3Reader.h"

namespace engine {
namespace {

template <class Sample>
struct Decoded {
  std::vector<Sample> pcm;  // interleaved; empty on failure (and when only counting)
  std::int64_t frames = 0;
  long rate = 0;
  int channels = 0;
  std::vector<off_t> index;
  off_t indexStep = 0;
  std::int64_t claimedFrames = 0;
  std::string error;
};

// The whole stream as `encoding` samples (MPG123_ENC_SIGNED_16 or MPG123_ENC_FLOAT_32), at
// most `maxSamples` of them; with `keep` false the samples are only counted.
template <class Sample>
Decoded<Sample> DecodeAs(std::span<const std::uint8_t> bytes, const std::string& name, std::stop_token stop,
                         int wanted, std::uint64_t maxSamples, bool keep) {
  Decoded<Sample> result;
  Mp3Reader reader(bytes, name, wanted);
  if (!reader.Error().empty()) {
    result.error = reader.Error();
    return result;
  }
  std::vector<Sample> pcm;
  // The LAME/Xing header gives the length, but it is only a claim: no MPEG stream holds more
  // than 24 sample frames per byte (8 kbit/s at 24 kHz), so a forged header cannot make us
  // reserve more than the data could decode to.
  // mpg123 counts the length from the LAME/Xing header when there is one, else it
  // estimates it from the file's size.
  if (const std::int64_t frames = reader.ClaimedFrames(); frames > 0) {
    result.claimedFrames = frames;
    if (keep) {
      const auto plausible = std::min<std::uint64_t>(static_cast<std::uint64_t>(frames), bytes.size() * std::uint64_t{24});
      pcm.reserve(static_cast<size_t>(
          std::min<std::uint64_t>(plausible * static_cast<std::uint64_t>(reader.Channels()), maxSamples)));
    }
  }
  std::uint64_t samples = 0;
  std::vector<unsigned char> chunk(16384);
  for (;;) {
    if (stop.stop_requested()) {
      result.error = reader.Fail("decoding cancelled");
      return result;
    }
    std::size_t done = 0;
    const Mp3Reader::Status status = reader.Read(chunk, done);
    if (const size_t values = done / sizeof(Sample); values > 0) {
      samples += values;
      if (keep) {
        const size_t old = pcm.size();
        pcm.resize(old + values);
        std::memcpy(pcm.data() + old, chunk.data(), values * sizeof(Sample));
      }
    }
    if (samples > maxSamples) {
      result.error = reader.Fail("longer than a clip can hold");
      return result;
    }
    if (status == Mp3Reader::Status::Done) break;
    if (status == Mp3Reader::Status::Failed) {
      result.error = reader.Error();
      return result;
    }
  }
  const auto channels = static_cast<std::uint64_t>(reader.Channels());
  if (samples == 0) {
    result.error = reader.Fail("no MPEG audio found");
    return result;
  }
  samples -= samples % channels;
  if (keep) pcm.resize(static_cast<size_t>(samples));
  result.pcm = std::move(pcm);
  result.frames = static_cast<std::int64_t>(samples / channels);
  result.rate = reader.Rate();
  result.channels = reader.Channels();
  result.index = reader.Index(result.indexStep);
  return result;
}

// A clip's samples must fit OpenAL's 32-bit byte count.
constexpr std::uint64_t kMaxClipSamples = 0x7FFFFFFF / sizeof(std::int16_t);

}  // namespace

Mp3DecodeResult Mp3Decoder::Decode(std::span<const std::uint8_t> bytes, std::string name, std::stop_token stop) {
  Decoded<std::int16_t> decoded =
      DecodeAs<std::int16_t>(bytes, name, std::move(stop), MPG123_ENC_SIGNED_16, kMaxClipSamples, true);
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

Mp3DecodeResult Mp3Decoder::Open(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string name,
                                  std::stop_token stop) {
  Mp3DecodeResult result;
  if (!bytes) bytes = std::make_shared<const std::vector<std::uint8_t>>();
  Decoded<std::int16_t> counted =
      DecodeAs<std::int16_t>(*bytes, name, std::move(stop), MPG123_ENC_SIGNED_16, kMaxClipSamples, false);
  if (!counted.error.empty()) {
    result.error = std::move(counted.error);
    return result;
  }
  result.clip = AudioClip::FromMp3(std::move(name), std::move(bytes),
                                   {.channels = counted.channels,
                                    .frequency = static_cast<int>(counted.rate),
                                    .frames = counted.frames,
                                    .index = std::move(counted.index),
                                    .indexStep = counted.indexStep});
  if (!result.clip) result.error = "MP3: the stream was refused";
  return result;
}

Mp3FloatResult Mp3Decoder::DecodeFloat(std::span<const std::uint8_t> bytes, std::string name, std::stop_token stop) {
  constexpr std::uint64_t kMaxFloatSamples = 0x7FFFFFFF / sizeof(float);
  Decoded<float> decoded = DecodeAs<float>(bytes, name, std::move(stop), MPG123_ENC_FLOAT_32, kMaxFloatSamples, true);
  return Mp3FloatResult{.samples = std::move(decoded.pcm),
                        .channels = decoded.channels,
                        .rate = static_cast<int>(decoded.rate),
                        .claimedFrames = decoded.claimedFrames,
                        .error = std::move(decoded.error)};
}

}  // namespace engine
