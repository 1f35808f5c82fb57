/*
 * Builds music test inputs in memory and measures how near chart notes fall to the sounds in them.
 * The two audio makers return float stereo buffers, which Wav and Mp3 turn into file bytes, while
 * ShortMidi and ProtectedMp4 write file bytes directly. ClicksUnderPad and ShortMidi can also hand
 * back the start times of their sounds. A test imports the bytes, reads the resulting chart with
 * EasyNoteTimes and compares the two time lists with WorstOffsetMs. Nothing is kept between calls.
 */
#include "tests/unit/tools/import/ImportFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "content/data/NoteGeneration.h"
#include "tools/songs/MidiWriter.h"
#include "tools/songs/Mp3Encoder.h"

namespace import_test {

// Click times are appended to `clicks`, which may be null. A firstBeat past the end gives the pad
// alone, with the same pad samples as a call with clicks of the same length.
songs::StereoBuffer ClicksUnderPad(double seconds, double bpm, double firstBeat, std::vector<double>* clicks) {
  songs::StereoBuffer b;
  const auto frames = static_cast<size_t>(seconds * songs::kSampleRate);
  b.left.assign(frames, 0.0f);
  b.right.assign(frames, 0.0f);
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / songs::kSampleRate;
    const double swell = std::min(1.0, t / 2.0);
    const double pad = 0.06 * swell * (std::sin(2 * M_PI * 220 * t) + std::sin(2 * M_PI * 277.2 * t) + std::sin(2 * M_PI * 329.6 * t));
    b.left[i] = b.right[i] = static_cast<float>(pad);
  }
  // The fixed seed gives the same noise in each run, so a test sees the same samples every time.
  std::mt19937 noise(7);
  std::uniform_real_distribution<float> white(-1, 1);
  for (double t = firstBeat; t < seconds - 0.5; t += 60.0 / bpm) {
    if (clicks) clicks->push_back(t);
    const auto from = static_cast<size_t>(std::llround(t * songs::kSampleRate));
    // 1300 frames are about 29 ms at 44.1 kHz; by then the decay has fallen to about 0.005 of its
    // start, so cutting the click there makes no audible second edge.
    for (size_t i = 0; i < 1300 && from + i < frames; ++i) {
      const double u = static_cast<double>(i) / songs::kSampleRate;
      const float v = static_cast<float>(0.5 * std::exp(-u * 180) * (0.6 * std::sin(2 * M_PI * 3000 * u) + 0.4 * white(noise)));
      b.left[from + i] += v;
      b.right[from + i] += v;
    }
  }
  return b;
}

songs::StereoBuffer SteadyTone(double seconds) {
  songs::StereoBuffer b;
  const auto frames = static_cast<size_t>(seconds * songs::kSampleRate);
  b.left.resize(frames);
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / songs::kSampleRate;
    // The 3 s ramp keeps the tone's own start from being a sharp onset.
    b.left[i] = static_cast<float>(0.2 * std::min(1.0, t / 3.0) * std::sin(2 * M_PI * 196 * t));
  }
  b.right = b.left;
  return b;
}

Bytes Wav(const songs::StereoBuffer& audio, int rate) {
  // Multiplying before dividing keeps the integer result exact to the frame; dividing first would
  // lose the rate ratio.
  const size_t frames = audio.Frames() * static_cast<size_t>(rate) / songs::kSampleRate;
  Bytes out;
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
  auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
  auto tag = [&](const char* four) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(four[i])); };
  const auto data = static_cast<std::uint32_t>(frames * 4);
  tag("RIFF");
  // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
  // for the data chunk's header make 36.
  u32(36 + data);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(2);
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate) * 4);
  u16(4);
  u16(16);
  tag("data");
  u32(data);
  for (size_t f = 0; f < frames; ++f) {
    // Rounds down to a source frame: at 48 kHz frames 0 and 1 both take source frame 0, and frame
    // 48000 takes 44100. The result stays below audio.Frames() because `frames` was rounded down
    // too.
    const size_t from = f * songs::kSampleRate / static_cast<size_t>(rate);
    for (float v : {audio.left[from], audio.right[from]}) {
      u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767))));
    }
  }
  return out;
}

Bytes Mp3(const songs::StereoBuffer& audio) {
  Bytes out;
  std::string error;
  // A failed encode gives an empty file, with the error text dropped.
  if (!songs::Mp3Encoder::Encode(audio, 4, out, error)) out.clear();
  return out;
}

Bytes ShortMidi(std::vector<double>* onsets) {
  songs::MidiTrackBuilder tempo, melody, bass, drums;
  tempo.Name("A short song");
  tempo.Tempo(0, 600000);  // 100 BPM for 16 bars, then 125 BPM
  constexpr uint32_t kChange = 16 * songs::kTicksPerBar;
  tempo.Tempo(kChange, 480000);
  // Turns a tick into seconds across the tempo change: tick 31200 is 38.4 s for the first 16 bars
  // plus 480 ticks at 0.48 s, so 38.88 s.
  auto seconds = [&](uint32_t tick) {
    const double before = std::min(tick, kChange) * 0.6 / 480.0;
    return before + (tick > kChange ? (tick - kChange) * 0.48 / 480.0 : 0.0);
  };
  melody.Program(0, 0, 0);
  bass.Program(0, 1, 33);
  const int scale[] = {60, 62, 64, 67, 69, 72, 74, 76};
  const uint32_t end = 32 * songs::kTicksPerBar;  // 38.4 s + 30.7 s... cut below at 40 s
  for (uint32_t tick = 0, n = 0; tick < end && seconds(tick) < 40; ++n) {
    const uint32_t length = (n % 3 == 2) ? 480 : 240;
    // The index moves by 5 or 6 modulo 8 at each step, so two notes in a row never share a key:
    // 60, 72, 64, 76, 72 and so on.
    const auto key = static_cast<uint8_t>(scale[(n * 5 + n / 4) % 8]);
    melody.NoteOn(tick, 0, key, 100);
    melody.NoteOff(tick + length - 20, 0, key);
    if (onsets) onsets->push_back(seconds(tick));
    tick += length;
  }
  for (uint32_t bar = 0; seconds(bar * songs::kTicksPerBar) < 40; ++bar) {
    const uint32_t at = bar * songs::kTicksPerBar;
    bass.NoteOn(at, 1, 36, 100);
    bass.NoteOff(at + 1800, 1, 36);
    for (uint32_t beat = 0; beat < 4; ++beat) {
      const uint32_t t = at + beat * 480;
      if (seconds(t) >= 40) break;
      const uint8_t key = beat % 2 == 0 ? 36 : 38;  // kick, snare
      drums.NoteOn(t, 9, key, 110);
      drums.NoteOff(t + 60, 9, key);
      if (onsets) onsets->push_back(seconds(t));
    }
  }
  // The drums were appended after the whole melody, and WorstOffsetMs needs ascending times. A
  // beat shared by melody and drum stays in twice, one entry for each note-on.
  if (onsets) std::sort(onsets->begin(), onsets->end());
  return songs::WriteMidiFile({tempo.Finish(), melody.Finish(), bass.Finish(), drums.Finish()});
}

Bytes ProtectedMp4() {
  Bytes out;
  // An MP4 box starts with a big-endian size that counts its own 8 header bytes, then a
  // four-letter type.
  auto box = [&](const char* type, const Bytes& body) {
    const auto size = static_cast<std::uint32_t>(body.size() + 8);
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(type[i]));
    for (std::uint8_t b : body) out.push_back(b);
  };
  box("ftyp", {'M', '4', 'P', ' ', 0, 0, 0, 0});
  Bytes drms(64, 0);
  // Offset 4 in the moov body is where the type of a first child box would stand.
  std::memcpy(drms.data() + 4, "drms", 4);
  box("moov", drms);
  out.resize(out.size() + 4096, 0x5A);
  return out;
}

// `times` is filled through a reference and sorted right after the call, so this relies on the
// notes arriving before LoadFileContent returns.
std::vector<double> EasyNoteTimes(const Bytes& content) {
  std::vector<double> times;
  Orbrook::Data::NoteGeneration::LoadFileContent(
      content, Orbrook::Data::Difficulty::Easy,
      [&](std::vector<Orbrook::Data::NoteData> notes) {
        for (const auto& n : notes) times.push_back(n.timeAppear);
      },
      {});
  std::sort(times.begin(), times.end());
  return times;
}

// `onsets` must be sorted for the binary search; `notes` may be in any order. A note at 2.1 s
// between onsets at 2.0 and 2.5 is 0.1 s from the nearer one and counts as 100 ms. No notes give
// 0, so callers check the note count separately; no onsets give a huge distance. Onsets without a
// note are not counted.
double WorstOffsetMs(const std::vector<double>& notes, const std::vector<double>& onsets) {
  double worst = 0;
  for (double t : notes) {
    auto it = std::lower_bound(onsets.begin(), onsets.end(), t);
    double best = 1e9;
    if (it != onsets.end()) best = *it - t;
    if (it != onsets.begin()) best = std::min(best, t - *std::prev(it));
    worst = std::max(worst, best * 1000);
  }
  return worst;
}

}  // namespace import_test
