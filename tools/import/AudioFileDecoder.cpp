/*
 * Turns the bytes of a song file into stereo float samples at the game's rate. Decode picks one of
 * two decoders by kind; both note the source's rate and channels, judge whether the file was cut
 * short, and pass their interleaved samples to ToStereo44k. That step folds to two channels first,
 * resamples second and splits left from right last. Failures are reported as text in the result's
 * error.
 */
#include "tools/import/AudioFileDecoder.h"

#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/audio/Mp3Decoder.h"
#include "engine/core/Log.h"

namespace song_import {
namespace {

// libsndfile reads the file from memory through these.
struct MemoryFile {
  // Not owned: the caller's bytes must stay alive until the libsndfile handle is closed.
  std::span<const std::uint8_t> bytes;
  sf_count_t position = 0;
};

sf_count_t Length(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }

// A target outside the file returns -1 and leaves the position where it was; the end itself is
// allowed. With 100 bytes, SEEK_END and -10 lands on 90. SEEK_SET needs no branch, as its base is
// 0.
sf_count_t Seek(sf_count_t offset, int whence, void* user) {
  auto* file = static_cast<MemoryFile*>(user);
  sf_count_t base = 0;
  if (whence == SEEK_CUR) base = file->position;
  if (whence == SEEK_END) base = static_cast<sf_count_t>(file->bytes.size());
  const sf_count_t target = base + offset;
  if (target < 0 || target > static_cast<sf_count_t>(file->bytes.size())) return -1;
  file->position = target;
  return target;
}

sf_count_t Read(void* out, sf_count_t count, void* user) {
  auto* file = static_cast<MemoryFile*>(user);
  const sf_count_t left = static_cast<sf_count_t>(file->bytes.size()) - file->position;
  // A request past the end is shortened: at position 90 of 100, asking for 32 bytes gives 10, and
  // the next read gives 0.
  const sf_count_t n = std::clamp<sf_count_t>(count, 0, std::max<sf_count_t>(left, 0));
  if (n > 0) std::memcpy(out, file->bytes.data() + file->position, static_cast<size_t>(n));
  file->position += n;
  return n;
}

// The file is opened with SFM_READ, so this only fills its slot in the callback table.
sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
sf_count_t Tell(void* user) { return static_cast<MemoryFile*>(user)->position; }

// The bytes a WAV file's data chunk claims and the bytes it really has after its header.
bool WavDataIsShort(std::span<const std::uint8_t> bytes) {
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    std::uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at + 4, 4);  // little-endian, as RIFF is and this machine
    // A chunk claiming 1000 bytes with 600 left after its 8-byte header is short.
    if (std::memcmp(bytes.data() + at, "data", 4) == 0) return bytes.size() - (at + 8) < size;
    at += 8 + size + (size & 1);
  }
  return false;
}

// An hour of stereo at 192 kHz: anything longer is not a song.
constexpr sf_count_t kMaxFrames = sf_count_t{192000} * 3600;

// Decodes in blocks of 8192 frames so that a stop request is noticed between blocks.
DecodedAudio DecodeWithSndfile(std::span<const std::uint8_t> bytes, MusicFileKind kind, std::stop_token stop) {
  DecodedAudio result;
  MemoryFile file{bytes, 0};
  SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
  SF_INFO info{};
  SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
  if (!sf) {
    // There is no handle when opening fails, so the reason is asked for with a null one.
    result.error = std::string("cannot be read as audio (") + sf_strerror(nullptr) + ")";
    return result;
  }
  // Closes the handle on every return below. It is declared after file and io, so it is destroyed
  // before them, while the callbacks still have their data.
  struct Closer {
    SNDFILE* f;
    ~Closer() { sf_close(f); }
  } closer{sf};
  // Checked before the channel count sizes a buffer or the rate reaches the resampler.
  if (info.channels < 1 || info.channels > 16 || info.samplerate < 8000 || info.samplerate > 192000) {
    result.error = "has an audio format we cannot play";
    return result;
  }
  if (info.frames > kMaxFrames) {
    result.error = "is longer than an hour";
    return result;
  }
  result.sourceRate = info.samplerate;
  result.sourceChannels = info.channels;
  std::vector<float> pcm;
  const bool knownLength = info.frames > 0 && info.frames < kMaxFrames;
  if (knownLength) pcm.reserve(static_cast<size_t>(info.frames * info.channels));
  std::vector<float> chunk(static_cast<size_t>(8192 * info.channels));
  sf_count_t frames = 0;
  for (;;) {
    if (stop.stop_requested()) {
      result.error = "import cancelled";
      return result;
    }
    const sf_count_t got = sf_readf_float(sf, chunk.data(), 8192);
    // Zero means the end or an error; sf_error after the loop tells them apart.
    if (got <= 0) break;
    pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + got * info.channels);
    frames += got;
    // Checked again on the running count, because the header may not have given a usable length.
    if (frames > kMaxFrames) {
      result.error = "is longer than an hour";
      return result;
    }
  }
  if (sf_error(sf) != SF_ERR_NO_ERROR) {
    result.error = std::string("cannot be decoded (") + sf_strerror(sf) + ")";
    return result;
  }
  // The second test covers a WAV whose reported frame count already matches the bytes present.
  // Decoding goes on either way, so a caller must look at truncated as well as error.
  result.truncated = (knownLength && frames < info.frames) || (kind == MusicFileKind::Wav && WavDataIsShort(bytes));
  if (frames == 0) {
    result.error = "holds no audio";
    return result;
  }
  if (!AudioFileDecoder::ToStereo44k(pcm, info.channels, info.samplerate, result.audio, result.error)) {
    result.audio = {};
  }
  return result;
}

DecodedAudio DecodeMp3(std::span<const std::uint8_t> bytes, std::stop_token stop) {
  DecodedAudio result;
  engine::Mp3FloatResult mp3 = engine::Mp3Decoder::DecodeFloat(bytes, "import", std::move(stop));
  if (mp3.samples.empty()) {
    result.error = "cannot be decoded as MP3 (" + mp3.error + ")";
    return result;
  }
  result.sourceRate = mp3.rate;
  result.sourceChannels = mp3.channels;
  // Samples are interleaved: 2000 stereo samples are 1000 frames. Against a claim of 1000 frames,
  // 949 count as a cut and 950 do not.
  const auto frames = static_cast<std::int64_t>(mp3.samples.size() / static_cast<size_t>(mp3.channels));
  // Within 5%: a header that is only an estimate (no LAME/Xing frame) is not a cut.
  result.truncated = mp3.claimedFrames > 0 && frames * 100 < mp3.claimedFrames * 95;
  if (!AudioFileDecoder::ToStereo44k(mp3.samples, mp3.channels, mp3.rate, result.audio, result.error)) {
    result.audio = {};
  }
  return result;
}

}  // namespace

bool AudioFileDecoder::ToStereo44k(std::span<const float> interleaved, int channels, int rate, songs::StereoBuffer& out,
                                   std::string& error) {
  // Both values are divisors further down.
  if (channels < 1 || rate <= 0) {
    error = "has no audio channels";
    return false;
  }
  // Whole frames only: 7 stereo samples make 3 frames and the last sample is dropped.
  const size_t frames = interleaved.size() / static_cast<size_t>(channels);
  std::vector<float> stereo(frames * 2);
  for (size_t f = 0; f < frames; ++f) {
    const float* in = interleaved.data() + f * static_cast<size_t>(channels);
    if (channels == 1) {
      stereo[2 * f] = stereo[2 * f + 1] = in[0];
    } else if (channels == 2) {
      stereo[2 * f] = in[0];
      stereo[2 * f + 1] = in[1];
    } else {
      // Front left and right, with the other channels shared between them.
      float rest = 0;
      for (int c = 2; c < channels; ++c) rest += in[c];
      // With six channels the sum of the other four is divided by 8, so each adds 0.3 / 8 = 0.0375
      // to both sides. The weights of one side total 0.85, so folding cannot raise the peak.
      rest /= static_cast<float>(channels - 2) * 2.0f;
      stereo[2 * f] = 0.7f * in[0] + 0.3f * rest;
      stereo[2 * f + 1] = 0.7f * in[1] + 0.3f * rest;
    }
  }
  if (rate != songs::kSampleRate) {
    const double ratio = static_cast<double>(songs::kSampleRate) / rate;
    // From 48000 Hz the ratio is 0.91875, so 48000 frames need 44100; the 16 extra frames leave
    // room for rounding.
    std::vector<float> resampled((static_cast<size_t>(static_cast<double>(frames) * ratio) + 16) * 2);
    SRC_DATA data{};
    data.data_in = stereo.data();
    data.input_frames = static_cast<long>(frames);
    data.data_out = resampled.data();
    data.output_frames = static_cast<long>(resampled.size() / 2);
    data.src_ratio = ratio;
    if (const int status = src_simple(&data, SRC_SINC_FASTEST, 2); status != 0) {
      error = std::string("cannot be resampled (") + src_strerror(status) + ")";
      return false;
    }
    // Cuts the buffer to the frames really produced, or the spare room would end the song as
    // silence.
    resampled.resize(static_cast<size_t>(data.output_frames_gen) * 2);
    stereo = std::move(resampled);
  }
  const size_t outFrames = stereo.size() / 2;
  out.left.resize(outFrames);
  out.right.resize(outFrames);
  for (size_t f = 0; f < outFrames; ++f) {
    out.left[f] = stereo[2 * f];
    out.right[f] = stereo[2 * f + 1];
  }
  return true;
}

// Any kind but MP3 goes to libsndfile; kind is passed on for the extra WAV check.
DecodedAudio AudioFileDecoder::Decode(std::span<const std::uint8_t> bytes, MusicFileKind kind, std::stop_token stop) {
  if (kind == MusicFileKind::Mp3) return DecodeMp3(bytes, std::move(stop));
  return DecodeWithSndfile(bytes, kind, std::move(stop));
}

}  // namespace song_import
