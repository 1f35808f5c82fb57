#include <algorithm>

#include "tools/songs/PartWriters.h"

namespace songs {
namespace {

int BaseVelocity(char c) {
  switch (c) {
    case 'x': return 112;
    case 'o': return 92;
    case '-': return 52;
    default: return 0;
  }
}

uint8_t FillKey(char c) {
  switch (c) {
    case 's': return 38;
    case 'c': return 39;
    case 'h': return 50;
    case 'm': return 47;
    case 'l': return 45;
    case 'k': return 36;
    default: return 0;
  }
}

bool IsGrooveBackbeat(uint8_t key) { return key == 36 || key == 38 || key == 39 || key == 37; }

}  // namespace

Part DrumWriter::Write(const SongPlan& plan, Rng rng) {
  const Style& style = *plan.style;
  Part part{.name = "Drums", .role = PartRole::Drums, .channel = kDrumChannel, .program = 0,
            .volume = style.drumVolume, .pan = 64, .reverb = 30};
  auto hit = [&](int bar, int step, uint8_t key, int velocity) {
    part.notes.push_back({plan.StepTick(bar, step), kTicksPerStep, key, Humanize(velocity, 7, rng.Next())});
  };
  for (int bar = 0; bar < plan.bars; ++bar) {
    const Section& section = plan.SectionOf(bar);
    const bool finalBar = bar == plan.bars - 1;
    // The intro builds: its second half already plays the verse groove.
    const bool buildUp = section.kind == SectionKind::Intro && bar >= section.firstBar + section.bars / 2;
    const int energy = buildUp ? std::max(section.energy, 2) : section.energy;
    const int lift = energy == 3 ? 6 : energy == 1 ? -10 : 0;
    if (finalBar) {
      hit(bar, 0, 36, 118);
      hit(bar, 0, 49, 110);
      continue;
    }
    // A fill leads into every new section except out of the last one.
    const bool fillBar = plan.IsLastBarOfSection(bar) && bar + 1 < plan.bars - 1 && energy >= 2 &&
                         !style.fill.empty();
    int fillStart = 16;
    if (fillBar) {
      for (int s = 0; s < 16; ++s) {
        if (style.fill[static_cast<size_t>(s)] != '.') {
          fillStart = s;
          break;
        }
      }
    }
    if (bar == section.firstBar && section.energy >= 2 && bar > 0) hit(bar, 0, 49, 108);
    for (const DrumVoice& voice : style.drums) {
      if (energy < voice.minEnergy || energy > voice.maxEnergy) continue;
      const std::string& p = voice.pattern;
      for (int step = 0; step < 16; ++step) {
        char c = p[static_cast<size_t>((bar % (p.size() / 16)) * 16 + step) % p.size()];
        int v = BaseVelocity(c);
        if (v == 0) continue;
        if (fillBar && step >= fillStart && IsGrooveBackbeat(voice.key)) continue;
        hit(bar, step, voice.key, v + lift);
      }
    }
    if (fillBar) {
      for (int step = fillStart; step < 16; ++step) {
        uint8_t key = FillKey(style.fill[static_cast<size_t>(step)]);
        // Fills grow louder towards the downbeat they lead into.
        if (key != 0) hit(bar, step, key, 78 + (step - fillStart) * 3 + lift);
      }
    }
  }
  std::stable_sort(part.notes.begin(), part.notes.end(), [](const Note& a, const Note& b) { return a.tick < b.tick; });
  return part;
}

}  // namespace songs
