#include "tools/import/SectionEnergy.h"

#include <algorithm>
#include <cmath>

namespace song_import {

int SectionEnergy::LevelOf(double dbUnderLoudest) {
  if (dbUnderLoudest <= 3) return 3;
  if (dbUnderLoudest <= 7) return 2;
  if (dbUnderLoudest <= 12) return 1;
  return 0;
}

void SectionEnergy::Fill(const songs::StereoBuffer& audio, songs::Arrangement& song) {
  const double barSeconds = song.TickToSeconds(songs::kTicksPerBar);
  const double seconds = static_cast<double>(audio.Frames()) / songs::kSampleRate;
  song.bars = std::max(1, static_cast<int>(std::ceil(seconds / barSeconds)));
  song.sections.clear();
  std::vector<double> levels;
  for (int first = 0; first < song.bars; first += kBarsPerSection) {
    const int bars = std::min(kBarsPerSection, song.bars - first);
    const auto from = std::min(audio.Frames(), static_cast<size_t>(first * barSeconds * songs::kSampleRate));
    const auto to = std::min(audio.Frames(), static_cast<size_t>((first + bars) * barSeconds * songs::kSampleRate));
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += 0.5 * (double(audio.left[i]) * audio.left[i] + double(audio.right[i]) * audio.right[i]);
    const double mean = to > from ? sum / static_cast<double>(to - from) : 0;
    levels.push_back(10 * std::log10(mean + 1e-12));
    song.sections.push_back({songs::SectionKind::Verse, first, bars, 0});
  }
  const double loudest = *std::max_element(levels.begin(), levels.end());
  for (size_t i = 0; i < song.sections.size(); ++i) song.sections[i].energy = LevelOf(loudest - levels[i]);
}

}  // namespace song_import
