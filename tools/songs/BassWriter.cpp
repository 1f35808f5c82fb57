#include "tools/songs/PartWriters.h"

namespace songs {

Part BassWriter::Write(const SongPlan& plan, Rng rng, uint8_t program) {
  const Style& style = *plan.style;
  Part part{.name = "Bass", .role = PartRole::Bass, .channel = 0, .program = program,
            .volume = style.bassVolume, .pan = 64, .reverb = 10};
  for (int bar = 0; bar < plan.bars; ++bar) {
    const Section& section = plan.SectionOf(bar);
    const int root = plan.ChordAt(bar);
    const int next = plan.ChordAt(bar + 1);
    const int rootKey = plan.key.KeyOfDegree(root, style.bassOctave);
    // Keep the bass between E1 and E3 whatever the key.
    const int shift = rootKey > 51 ? -12 : rootKey < 28 ? 12 : 0;
    if (bar == plan.bars - 1) {
      part.notes.push_back({plan.StepTick(bar, 0), kTicksPerBar, static_cast<uint8_t>(rootKey + shift), 100});
      continue;
    }
    const std::string& p = section.energy >= 3 && !style.bassChorus.empty() ? style.bassChorus : style.bassVerse;
    const bool sparse = section.energy == 1;
    for (int step = 0; step < 16; ++step) {
      char c = p[static_cast<size_t>(step) % p.size()];
      if (c == '.' || c == '-') continue;
      if (sparse && step % 4 != 0 && c != 'R') continue;
      int key = rootKey;
      switch (c) {
        case 'O': key = rootKey + 12; break;
        case '5': key = plan.key.KeyOfDegree(root + 4, style.bassOctave); break;
        case '3': key = plan.key.KeyOfDegree(root + 2, style.bassOctave); break;
        case '7': key = plan.key.KeyOfDegree(root + 6, style.bassOctave) - 12; break;
        case 'b': {
          int target = plan.key.KeyOfDegree(next, style.bassOctave);
          key = target + (target > rootKey ? -1 : 1);
          break;
        }
        default: break;
      }
      int length = 1;
      while (step + length < 16 && p[static_cast<size_t>(step + length) % p.size()] == '-') ++length;
      int velocity = (step % 4 == 0 ? 104 : 88) + (section.energy == 3 ? 6 : 0);
      uint32_t start = plan.StepTick(bar, step);
      uint32_t end = plan.StepTick(bar, step + length);
      uint32_t ticks = end - start;
      part.notes.push_back({start, ticks * 9 / 10, static_cast<uint8_t>(key + shift), Humanize(velocity, 6, rng.Next())});
    }
  }
  return part;
}

}  // namespace songs
