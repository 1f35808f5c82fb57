/*
 * Turns found onsets into a checked chart. Make derives a timeline from the tempo, fills its
 * sections from the audio, has Candidates snap and weigh the onsets, drops those too near the end,
 * and passes the rest to the charter and then the checks. The timeline's tempo must be set before
 * Candidates runs, because ticks are computed from it.
 */
#include "tools/import/AudioCharter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "tools/import/SectionEnergy.h"

namespace song_import {
namespace {

// Tempos outside this range are a beat tracker's half or double time; folded into it.
double PlausibleBpm(double bpm) {
  // Zero and infinity would keep the loops below running forever, and NaN would slip through both.
  // Otherwise 60 becomes 120 and 200 becomes 100.
  if (bpm <= 0 || !std::isfinite(bpm)) return 120;
  while (bpm < 70) bpm *= 2;
  while (bpm > 190) bpm /= 2;
  return bpm;
}

// Needs `beats` in ascending order for the binary search. 1e9 stands for a missing neighbour, so
// an empty list gives false.
bool NearBeat(const std::vector<double>& beats, double seconds) {
  auto it = std::lower_bound(beats.begin(), beats.end(), seconds);
  const double after = it == beats.end() ? 1e9 : *it - seconds;
  const double before = it == beats.begin() ? 1e9 : seconds - *std::prev(it);
  return std::min(after, before) <= 0.035;
}

}  // namespace

std::vector<songs::ChartCandidate> AudioCharter::Candidates(const OnsetFindings& findings, const songs::OnsetMap& heard,
                                                            const songs::Arrangement& timeline) {
  std::vector<songs::ChartCandidate> out;
  const double secondsPerTick = timeline.SecondsPerTick();
  for (const FoundOnset& onset : findings.onsets) {
    const std::optional<double> offset = heard.MainAttack(onset.seconds, kSnapMs);
    // An onset with no attack close enough to snap onto is dropped.
    if (!offset) continue;
    const double seconds = onset.seconds + *offset / 1000.0;
    if (seconds < 0) continue;
    songs::ChartCandidate c;
    c.tick = static_cast<uint32_t>(std::llround(seconds / secondsPerTick));
    // Strength adds at most 3 and a beat adds 1: strength 3 on a beat gives 1 + 2 + 1 = 4, and
    // from strength 7 up the middle part stays at 3.
    c.weight = 1.0 + std::min(3.0, std::log2(1.0 + onset.strength)) + (NearBeat(findings.beats, seconds) ? 1.0 : 0.0);
    c.lane = std::clamp(onset.brightness, 0.0, 1.0);
    out.push_back(c);
  }
  // Snapping can change the order of close onsets, so they are sorted again by tick.
  std::stable_sort(out.begin(), out.end(), [](const songs::ChartCandidate& a, const songs::ChartCandidate& b) { return a.tick < b.tick; });
  return out;
}

bool AudioCharter::Make(const songs::StereoBuffer& audio, const OnsetFindings& findings, AudioChart& out, std::string& error) {
  if (findings.onsets.size() < kMinOnsets) {
    error = "has no beat or notes to throw balls on (no clear onsets were found)";
    return false;
  }
  out.timeline = {};
  // 120 BPM gives 500000 microseconds per quarter note.
  out.timeline.microsPerQuarter = static_cast<uint32_t>(std::lround(60e6 / PlausibleBpm(findings.bpm)));
  SectionEnergy::Fill(audio, out.timeline);
  const songs::OnsetMap heard(audio, songs::AlignmentCheck::kHeardRise);
  std::vector<songs::ChartCandidate> candidates = Candidates(findings, heard, out.timeline);
  const double lastLanding = static_cast<double>(audio.Frames()) / songs::kSampleRate - kEndRoomSeconds;
  std::erase_if(candidates, [&](const songs::ChartCandidate& c) {
    return static_cast<double>(c.tick) * out.timeline.SecondsPerTick() > lastLanding;
  });
  out.candidates = candidates.size();
  // Counted a second time because snapping and the end cut may have removed onsets that passed the
  // first test.
  if (candidates.size() < kMinOnsets) {
    error = "has no beat or notes to throw balls on (its onsets are too soft to catch on)";
    return false;
  }
  out.chart = songs::Charter::Make(out.timeline, candidates);
  out.check = ChartCheck::Run(out.chart, out.timeline, heard);
  // On failure `out` still holds the chart and the check's result.
  if (!out.check.Ok()) {
    error = out.check.error;
    return false;
  }
  return true;
}

}  // namespace song_import
