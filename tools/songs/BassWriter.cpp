#include <algorithm>

#include "tools/songs/PartWriters.h"

namespace songs {
namespace {

// The song's own line: the style's pattern with its drawn steps decided and some plain roots
// turned into octaves or fifths.
std::string SongLine(const std::string& written, Rng& rng, double variation) {
  std::string line = MutateSteps(DrawSteps(written, rng, 'R'), rng, rng.Int(4, 6), true);
  for (size_t step = 1; step < line.size(); ++step) {
    if (line[step] == 'R' && step % 4 != 0 && rng.Chance(variation)) line[step] = rng.Chance(0.6) ? 'O' : '5';
  }
  return line;
}

}  // namespace

Part BassWriter::Write(const SongPlan& plan, Rng rng, std::optional<int> programOverride) {
  const Style& style = *plan.style;
  const BassStyle& bass = style.bass;
  Part part{.name = "Bass", .role = PartRole::Bass, .channel = 0,
            .program = programOverride ? static_cast<uint8_t>(*programOverride) : rng.Choose(bass.programs),
            .volume = style.bassVolume, .pan = 64};
  const std::string verse = SongLine(rng.Choose(bass.verse), rng, bass.variation);
  const std::string chorus = SongLine(rng.Choose(bass.chorus), rng, bass.variation);
  // How this bass player leads into a new chord: a chromatic approach or a scale step.
  const char approach = rng.Chance(0.5) ? 'b' : 'p';
  const bool introBass = rng.Chance(0.5);  // holds roots under the intro's first half
  // Where the beat thins out (the intro's start, breakdowns, half-time bridges) the bass
  // holds long notes, in the song's own rhythm.
  const std::string held = MutateSteps("R-------R-------", rng, 2, true);

  auto keyOf = [&](int bar, int degree) {
    int key = plan.Key(bar, degree, bass.octave);
    // Keep the bass between E1 and E3 whatever the key.
    while (key > 52) key -= 12;
    while (key < 28) key += 12;
    return key;
  };
  for (int bar = 0; bar < plan.bars; ++bar) {
    const Section& section = plan.SectionOf(bar);
    const int inSection = bar - section.firstBar;
    if (bar == plan.bars - 1) {
      part.notes.push_back({plan.StepTick(bar, 0), kTicksPerBar, static_cast<uint8_t>(keyOf(bar, 0)), 100});
      continue;
    }
    const bool introStart = section.kind == SectionKind::Intro && inSection < section.bars / 2;
    const bool breakdown = section.kind == SectionKind::Breakdown;
    if ((introStart && !introBass) || (breakdown && inSection < section.bars / 2)) continue;
    std::string line = section.energy >= 3 ? chorus : verse;
    if (introStart || breakdown || (section.kind == SectionKind::Bridge && style.drums.halfTimeBridge)) line = held;
    // Every other bar may end leading into the next chord.
    const ChordSlot& nextChord = plan.ChordAt(bar + 1, 0);
    if (inSection % 2 == 1 && nextChord.degree != plan.ChordAt(bar, 8).degree && rng.Chance(bass.approach)) {
      line[14] = approach;
      line[15] = '.';
    }
    for (int step = 0; step < 16; ++step) {
      const char c = line[static_cast<size_t>(step)];
      if (c == '.' || c == '-') continue;
      const int root = plan.ChordAt(bar, step).degree;
      const int rootKey = keyOf(bar, root);
      int key = rootKey;
      switch (c) {
        case 'O': key = rootKey + 12 <= 60 ? rootKey + 12 : rootKey; break;
        case '5': key = rootKey + (plan.Key(bar, root + 4, 4) - plan.Key(bar, root, 4)); break;
        case '3': key = rootKey + (plan.Key(bar, root + 2, 4) - plan.Key(bar, root, 4)); break;
        case '7': key = rootKey + (plan.Key(bar, root + 6, 4) - plan.Key(bar, root, 4)) - 12; break;
        case 'b':
        case 'p': {
          const int target = keyOf(bar + 1, nextChord.degree);
          if (c == 'b') {
            key = target + (target > rootKey ? -1 : 1);
          } else {
            // The scale step next to the target, on the side the line comes from.
            const int below = keyOf(bar + 1, nextChord.degree - 1), above = keyOf(bar + 1, nextChord.degree + 1);
            key = target > rootKey ? (below < target ? below : below - 12) : (above > target ? above : above + 12);
          }
          break;
        }
        default: break;
      }
      int length = 1;
      while (step + length < 16 && line[static_cast<size_t>(step + length)] == '-') ++length;
      const int velocity = (step % 4 == 0 ? 104 : 88) + (section.energy == 3 ? 6 : 0) - (breakdown || introStart ? 14 : 0);
      const uint32_t start = plan.StepTick(bar, step);
      const uint32_t ticks = plan.StepTick(bar, step + length) - start;
      part.notes.push_back({start, ticks * 9 / 10, static_cast<uint8_t>(std::clamp(key, 24, 64)), Humanize(velocity, 6, rng.Next())});
    }
  }
  return part;
}

}  // namespace songs
