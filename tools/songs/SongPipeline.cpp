/*
 * Carries one song from description to encoded audio, encrypted chart and measurements, stopping
 * at the first step that fails. Build holds two versions of the sound: `master`, which the limiter
 * may rework, and `decoded`, which is what comes back out of the MP3. The chart is picked by
 * ChartHeard from both, while the final checks and reported levels come mostly from `decoded`.
 * Inner steps put their reason in `why`, and Build prefixes the name of the step. Outputs are
 * filled along the way, so `out` is complete only when Build returns true.
 */
#include "tools/songs/SongPipeline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/crypto/CryptoHelper.h"
#include "engine/core/Log.h"
#include "tools/songs/AlignmentCheck.h"
#include "tools/songs/AudioRenderer.h"
#include "tools/songs/Charter.h"
#include "tools/songs/Composer.h"
#include "tools/songs/Loudness.h"
#include "tools/songs/MidiWriter.h"
#include "tools/songs/Mixer.h"
#include "tools/songs/Mp3Decoder.h"
#include "tools/songs/Mp3Encoder.h"
#include "tools/songs/OnsetMap.h"
#include "tools/songs/Style.h"
#include "tools/songs/TruePeak.h"

namespace songs {
namespace {

// Keeps the band's order and any repeats; the gap figures at the end of Build rely on that order
// being ascending.
std::vector<double> NoteTimes(const std::vector<ChartNote>& band, uint32_t microsPerQuarter) {
  std::vector<double> times;
  for (const ChartNote& n : band) times.push_back(GameSeconds(n.tick, microsPerQuarter));
  return times;
}

// The median offset from every candidate to its nearest onset: a timeline that slipped
// between the arrangement and the render shows here, whatever the charter then picked.
double CandidateBiasMs(const std::vector<ChartCandidate>& candidates, const OnsetMap& onsets, uint32_t microsPerQuarter) {
  std::vector<double> offsets;
  for (const ChartCandidate& c : candidates) {
    // Candidates with no onset within 40 ms are left out, so notes that are merely inaudible do
    // not pull on the median.
    if (auto o = onsets.Nearest(GameSeconds(c.tick, microsPerQuarter), 40)) offsets.push_back(*o);
  }
  // No match at all counts as no bias. With a charting window under 40 ms, ChartHeard's filter
  // then turns every candidate down.
  if (offsets.empty()) return 0;
  // Only the middle element has to be in place, so a full sort is not needed. An even count takes
  // the upper middle: 1, 2, 4, 9 gives 4.
  std::nth_element(offsets.begin(), offsets.begin() + static_cast<long>(offsets.size() / 2), offsets.end());
  return offsets[offsets.size() / 2];
}

}  // namespace

ContentEncryptor GameContentEncryptor() {
  return [](std::span<const uint8_t> plain, std::string* error) {
    return Orbrook::Content::CryptoHelper::EnCryptContentFile(plain, error);
  };
}

bool SongPipeline::ChartHeard(const Arrangement& song, const StereoBuffer& master, const StereoBuffer* decoded,
                              const PipelineSettings& settings, const ChartSettings& chartSettings, Chart& chart, std::string& error) {
  const OnsetMap onsets(master);
  // Built with the same rise setting as the alignment check in Build, so notes are chosen by the
  // measure they are later judged by. Without a decoded file the map stays empty and its test is
  // skipped.
  const std::optional<OnsetMap> heard = decoded ? std::optional<OnsetMap>(std::in_place, *decoded, AlignmentCheck::kHeardRise) : std::nullopt;
  const double bias = CandidateBiasMs(Charter::Candidates(song), onsets, song.microsPerQuarter);
  // This has to come before charting: with the default 5 ms window, a steady slip of 4 ms would
  // still let notes through one by one. On failure `chart` is left untouched.
  if (std::fabs(bias) > 3.0) {
    error = engine::Concat("the render is off the arrangement's timeline: onsets fall ", bias, " ms from its notes");
    return false;
  }
  chart = Charter::Make(song, chartSettings, [&](const ChartCandidate& c) {
    const double t = GameSeconds(c.tick, song.microsPerQuarter);
    // An onset alone does not say which part sounded, as a drum on the same tick makes one too;
    // the rise between lowHz and highHz ties it to the candidate's own pitch. Nearest is tested
    // for having a result, so an offset of exactly 0 counts as found.
    return onsets.Nearest(t, settings.chartOnsetMs) && onsets.BandRiseDb(t, c.lowHz, c.highHz) >= settings.minBandRiseDb &&
           (!heard || heard->Nearest(t, settings.chartOnsetMs));
  });
  return true;
}

bool SongPipeline::Build(const SongDescription& song, const PipelineSettings& settings, SongOutputs& out, std::string& error) {
  std::string why;
  std::optional<Arrangement> arrangement = Composer::Compose(song, why);
  if (!arrangement) {
    error = "composing: " + why;
    return false;
  }
  const Arrangement& a = *arrangement;
  const Style& style = *FindStyle(song.style);
  out.arrangementMidi = WriteArrangementMidi(a, song.title);

  StereoBuffer master;
  MixReport mix;
  {
    // The stems live only in this block; the later level check needs just the mix report.
    RoleStems stems;
    if (!AudioRenderer::Render(a, settings.soundfont, settings.tailSeconds, stems, why)) {
      error = "rendering: " + why;
      return false;
    }
    mix = Mixer::Mix(stems, a, style.mix, master);
  }
  Loudness::Normalize(master, settings.targetLufs, settings.limiterCeilingDbtp);

  // Encoding can raise peaks between samples; while the decoded file peaks over the limit, the
  // master's limiter goes down by the excess (its loudness stays) and it is encoded again.
  StereoBuffer decoded;
  double truePeak = 0;
  double ceiling = settings.limiterCeilingDbtp;
  // At most four encodes are made, attempts 0 to 3. Each pass overwrites out.mp3 and `decoded`, so
  // after the break both belong to the accepted version.
  for (int attempt = 0;; ++attempt) {
    if (!Mp3Encoder::Encode(master, settings.mp3Quality, out.mp3, why)) {
      error = "encoding: " + why;
      return false;
    }
    if (!Mp3Decoder::Decode(out.mp3, decoded, why)) {
      error = "decoding the encoded audio: " + why;
      return false;
    }
    // Chart times come from the arrangement, so padding or delay added by the codec would move the
    // sound away from the notes. Equal lengths are required before anything is compared.
    if (decoded.Frames() != master.Frames()) {
      error = engine::Concat("the MP3 decodes to ", decoded.Frames(), " frames, the render had ", master.Frames());
      return false;
    }
    truePeak = TruePeak::MeasureDbtp(decoded);
    if (truePeak <= settings.maxTruePeakDbtp) break;
    if (attempt == 3) {
      error = engine::Concat("the encoded audio still peaks at ", truePeak, " dBTP");
      return false;
    }
    // The cut is the excess plus 0.2 dB of margin, and it adds up over the attempts. With the
    // default limit of -1.0, a measured -0.5 lowers the ceiling by 0.7, from -2.0 to -2.7.
    ceiling -= truePeak - settings.maxTruePeakDbtp + 0.2;
    Loudness::Normalize(master, settings.targetLufs, ceiling);
  }

  // The same settings go to the charter and to CheckRules, so the chart is judged by the rules it
  // was made under. Only the first song of the catalogue gets the gentle start.
  const ChartSettings chartSettings{.gentleStart = song.index == 0};
  Chart chart;
  // Must follow the encode loop, which may have limited `master` again.
  if (!ChartHeard(a, master, &decoded, settings, chartSettings, chart, why)) {
    error = "charting: " + why;
    return false;
  }
  std::vector<std::string> problems = Charter::CheckRules(chart, a, chartSettings);
  if (!problems.empty()) {
    error = "charting: " + problems.front();
    return false;
  }
  std::vector<uint8_t> midi = Charter::WriteMidi(chart, a, song.title);
  // An empty std::function would throw when called. The default settings supply the game's
  // encryptor, so this catches a caller that cleared it.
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

  SongBuildResult& r = out.result;
  {
    const OnsetMap heard(decoded, AlignmentCheck::kHeardRise);
    std::vector<double> times;
    for (const auto& band : chart.bands) {
      const std::vector<double> t = NoteTimes(band, a.microsPerQuarter);
      times.insert(times.end(), t.begin(), t.end());
    }
    // Bands can share a moment; sorting and then dropping repeats counts it once in the share.
    // Exact comparison works because equal ticks at one tempo give identical doubles.
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    const AlignmentReport all = AlignmentCheck::Run(heard, times);
    // The easy band is also judged alone, since its misses could be outweighed in the pooled
    // count.
    const AlignmentReport easy = AlignmentCheck::Run(heard, NoteTimes(chart.bands[kEasy], a.microsPerQuarter));
    if (!all.Passes() || !easy.Passes()) {
      const AlignmentReport& bad = all.Passes() ? easy : all;
      error = engine::Concat("chart and audio disagree: ", bad.within10, " of ", bad.notes, " notes within 10 ms of an onset, worst ",
                             bad.worstOffsetMs, " ms, median ", bad.medianOffsetMs, " ms");
      return false;
    }
    r.worstOffsetMs = all.worstOffsetMs;
    r.medianOffsetMs = all.medianOffsetMs;
    r.onsetShare = all.Share10();
    r.easyOnsetShare = easy.Share10();
  }

  const StereoImage image = Loudness::MeasureStereo(decoded);
  const std::vector<double> sections = Mixer::SectionLoudness(decoded, a);
  const double loudest = *std::max_element(sections.begin(), sections.end());
  // For example, an intro at -20 with the loudest section at -14 gives a drop of 6, within the
  // default limit of 8. A song that does not open with an intro gets 0 and passes that check.
  r.introDropLu = a.sections.front().kind == SectionKind::Intro ? loudest - sections.front() : 0;
  for (size_t role = 0; role < kMixRoles; ++role) {
    if (!mix.present[role]) continue;
    r.stemLevelsLu[role] = mix.levelsLu[role];
    // Too loud fails as well as too quiet: with a tolerance of 2, a stem wanted at -6 may sit
    // anywhere from -8 to -4. Roles absent from the mix were skipped above.
    if (std::fabs(mix.levelsLu[role] - style.mix.levelsLu[role]) > settings.stemToleranceLu) {
      error = engine::Concat("the ", ToString(static_cast<MixRole>(role)), " stem sits at ", mix.levelsLu[role],
                             " LU against the mix, the style wants ", style.mix.levelsLu[role]);
      return false;
    }
  }
  if (image.monoLossDb > settings.maxMonoLossDb || image.correlation < settings.minCorrelation) {
    error = engine::Concat("the mix loses ", image.monoLossDb, " dB in mono (left/right correlation ", image.correlation, ")");
    return false;
  }
  if (r.introDropLu > settings.maxIntroDropLu) {
    error = engine::Concat("the intro sits ", r.introDropLu, " LU under the loudest section");
    return false;
  }

  r.stem = song.stem;
  r.style = song.style;
  r.bpm = song.bpm;
  // The real length of the decoded audio, not the length asked for in the description. The note
  // rate below divides by it, so it has to be set first.
  r.lengthSeconds = static_cast<double>(decoded.Frames()) / kSampleRate;
  for (size_t i = 0; i < chart.bands.size(); ++i) r.notes[i] = static_cast<int>(chart.bands[i].size());
  const std::vector<double> easy = NoteTimes(chart.bands[kEasy], a.microsPerQuarter);
  // Starting from infinity lets the first gap win. Notes at 1.0, 1.5 and 2.5 s give 0.5 and 1.0;
  // with fewer than two notes the loop never runs and both gaps are reported as 0.
  double smallest = std::numeric_limits<double>::infinity(), longest = 0;
  for (size_t i = 1; i < easy.size(); ++i) {
    smallest = std::min(smallest, easy[i] - easy[i - 1]);
    longest = std::max(longest, easy[i] - easy[i - 1]);
  }
  r.smallestEasyGap = easy.size() > 1 ? smallest : 0;
  r.longestEasyGap = longest;
  r.firstNoteSeconds = easy.empty() ? 0 : easy.front();
  r.easyNotesPerSecond = static_cast<double>(easy.size()) / r.lengthSeconds;
  r.loudnessLufs = Loudness::MeasureRange(decoded, 0, decoded.Frames());
  r.truePeakDbtp = truePeak;
  r.correlation = image.correlation;
  r.monoLossDb = image.monoLossDb;
  r.introLiftDb = mix.introLiftDb;
  return true;
}

}  // namespace songs
