#include "tools/songs/SongPipeline.h"

#include <algorithm>
#include <limits>

#include "content/crypto/CryptoHelper.h"
#include "engine/core/Log.h"
#include "tools/songs/AlignmentCheck.h"
#include "tools/songs/AudioRenderer.h"
#include "tools/songs/Charter.h"
#include "tools/songs/Composer.h"
#include "tools/songs/Loudness.h"
#include "tools/songs/Mp3Decoder.h"
#include "tools/songs/Mp3Encoder.h"

namespace songs {

ContentEncryptor GameContentEncryptor() {
  return [](std::span<const uint8_t> plain, std::string* error) {
    return Orbrook::Content::CryptoHelper::EnCryptContentFile(plain, error);
  };
}

bool SongPipeline::Build(const SongDescription& song, const PipelineSettings& settings, SongOutputs& out, std::string& error) {
  std::string why;
  std::optional<Arrangement> arrangement = Composer::Compose(song, why);
  if (!arrangement) {
    error = "composing: " + why;
    return false;
  }
  const Arrangement& a = *arrangement;
  Chart chart = Charter::Make(a);
  std::vector<std::string> problems = Charter::CheckRules(chart, a);
  if (!problems.empty()) {
    error = "charting: " + problems.front();
    return false;
  }
  std::vector<uint8_t> midi = Charter::WriteMidi(chart, a, song.title);
  if (!settings.encrypt) {
    error = "no content encryption is available";
    return false;
  }
  std::optional<std::vector<uint8_t>> content = settings.encrypt(midi, &why);
  if (!content) {
    error = "encrypting the chart: " + why;
    return false;
  }
  out.content = std::move(*content);

  StereoBuffer audio;
  if (!AudioRenderer::Render(a, settings.soundfont, settings.tailSeconds, audio, why)) {
    error = "rendering: " + why;
    return false;
  }
  LoudnessReport loudness = Loudness::Normalize(audio, settings.targetLufs, settings.ceilingDbfs);
  if (!Mp3Encoder::Encode(audio, settings.mp3Quality, out.mp3, why)) {
    error = "encoding: " + why;
    return false;
  }
  StereoBuffer decoded;
  if (!Mp3Decoder::Decode(out.mp3, decoded, why)) {
    error = "decoding the encoded audio: " + why;
    return false;
  }
  if (decoded.Frames() != audio.Frames()) {
    error = engine::Concat("the MP3 decodes to ", decoded.Frames(), " frames, the render had ", audio.Frames());
    return false;
  }
  std::vector<double> times;
  for (const auto& band : chart.bands)
    for (const ChartNote& n : band) times.push_back(GameSeconds(n.tick, a.microsPerQuarter));
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  AlignmentReport alignment = AlignmentCheck::Run(decoded, times);
  if (!alignment.Passes(settings.alignmentLimitMs)) {
    error = engine::Concat("chart and audio disagree: ", alignment.matched, " of ", alignment.notes,
                           " notes have a clear onset, worst offset ", alignment.worstOffsetMs, " ms");
    return false;
  }

  SongBuildResult& r = out.result;
  r.stem = song.stem;
  r.style = song.style;
  r.bpm = song.bpm;
  r.lengthSeconds = static_cast<double>(audio.Frames()) / kSampleRate;
  const auto& easy = chart.bands[kEasy];
  double gap = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < chart.bands.size(); ++i) r.notes[i] = static_cast<int>(chart.bands[i].size());
  for (size_t i = 1; i < easy.size(); ++i)
    gap = std::min(gap, static_cast<double>(GameSeconds(easy[i].tick, a.microsPerQuarter) - GameSeconds(easy[i - 1].tick, a.microsPerQuarter)));
  r.smallestEasyGap = easy.size() > 1 ? gap : 0;
  r.easyNotesPerSecond = easy.size() / r.lengthSeconds;
  r.loudnessLufs = loudness.integratedLufs;
  r.peakDbfs = loudness.peakDbfs;
  r.worstOffsetMs = alignment.worstOffsetMs;
  r.matchedShare = static_cast<double>(alignment.matched) / alignment.notes;
  return true;
}

}  // namespace songs
