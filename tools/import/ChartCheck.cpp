/*
 * Decides whether a finished chart may be kept. Run first sorts the charter's rule problems into
 * tolerated quiet stretches and real errors, then measures the note times against the onsets heard
 * in the audio. An error from the rules ends the check before any alignment is measured.
 */
#include "tools/import/ChartCheck.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace song_import {
namespace {

// The charter's words for the two rules a silent stretch may break.
bool IsQuietStretch(const std::string& problem) {
  // This matches the text CheckRules writes: if that wording changes, quiet stretches turn into
  // errors here.
  return problem.find(": no ball for ") != std::string::npos || problem.find(": the first ball lands at ") != std::string::npos;
}

}  // namespace

std::vector<double> ChartCheck::NoteTimes(const songs::Chart& chart, uint32_t microsPerQuarter) {
  std::vector<double> times;
  for (const auto& band : chart.bands) {
    for (const songs::ChartNote& n : band) times.push_back(songs::GameSeconds(n.tick, microsPerQuarter));
  }
  std::sort(times.begin(), times.end());
  // Notes on the same tick give exactly equal seconds, so plain equality is enough to merge them.
  times.erase(std::unique(times.begin(), times.end()), times.end());
  return times;
}

ChartCheckResult ChartCheck::Run(const songs::Chart& chart, const songs::Arrangement& song, const songs::OnsetMap& heard) {
  ChartCheckResult result;
  for (std::string& problem : songs::Charter::CheckRules(chart, song)) {
    if (IsQuietStretch(problem)) {
      result.quietStretches.push_back(std::move(problem));
    } else if (result.error.empty()) {
      // Only the first broken rule is kept as the error; quiet stretches are still collected after
      // it.
      result.error = "the chart breaks a rule (" + problem + ")";
    }
  }
  if (!result.error.empty()) return result;
  result.alignment = songs::AlignmentCheck::Run(heard, NoteTimes(chart, song.microsPerQuarter));
  // Easy is measured by itself as well, since a good result over all bands together could hide its
  // misses.
  const songs::AlignmentReport easy = songs::AlignmentCheck::Run(
      heard, [&] {
        std::vector<double> t;
        for (const songs::ChartNote& n : chart.bands[songs::kEasy]) t.push_back(songs::GameSeconds(n.tick, song.microsPerQuarter));
        return t;
      }());
  if (!result.alignment.Passes() || !easy.Passes()) {
    const songs::AlignmentReport& bad = result.alignment.Passes() ? easy : result.alignment;
    result.error = engine::Concat("the chart does not sit on the music: ", bad.within10, " of ", bad.notes,
                                  " notes within 10 ms of an onset, worst ", bad.worstOffsetMs, " ms");
  }
  return result;
}

}  // namespace song_import
