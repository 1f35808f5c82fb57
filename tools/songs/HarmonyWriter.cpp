#include <algorithm>
#include <cstdlib>
#include <optional>

#include "tools/songs/PartWriters.h"

namespace songs {
namespace {

// Chord tones as keys: the inversion nearest to the previous voicing, around `center`.
std::vector<int> Voice(const SongPlan& plan, int root, bool seventh, int center, const std::vector<int>& previous) {
  std::vector<int> degrees = ChordDegrees(root, seventh);
  std::vector<int> best;
  int bestCost = 1 << 30;
  for (int inversion = 0; inversion < static_cast<int>(degrees.size()); ++inversion) {
    for (int octave = 2; octave <= 5; ++octave) {
      std::vector<int> keys;
      for (size_t i = 0; i < degrees.size(); ++i) {
        int d = degrees[(i + static_cast<size_t>(inversion)) % degrees.size()] + (i + static_cast<size_t>(inversion) >= degrees.size() ? 7 : 0);
        keys.push_back(plan.key.KeyOfDegree(d, octave));
      }
      int mid = (keys.front() + keys.back()) / 2;
      int cost = std::abs(mid - center) * 3;
      if (!previous.empty()) {
        for (size_t i = 0; i < keys.size() && i < previous.size(); ++i) cost += std::abs(keys[i] - previous[i]);
      }
      if (cost < bestCost) {
        bestCost = cost;
        best = keys;
      }
    }
  }
  return best;
}

}  // namespace

std::vector<Part> HarmonyWriter::Write(const SongPlan& plan, Rng rng, std::optional<int> programOverride, uint8_t firstChannel) {
  const Style& style = *plan.style;
  std::vector<Part> parts;
  uint8_t channel = firstChannel;
  for (size_t v = 0; v < style.harmony.size(); ++v) {
    const HarmonyVoice& voice = style.harmony[v];
    uint8_t program = (v == 0 && programOverride) ? static_cast<uint8_t>(*programOverride) : voice.program;
    Part part{.name = voice.kind == HarmonyKind::Pad ? "Pad" : "Chords",
              .role = voice.kind == HarmonyKind::Pad ? PartRole::Pad : PartRole::Chords,
              .channel = channel, .program = program, .volume = voice.volume, .pan = voice.pan,
              .reverb = static_cast<uint8_t>(voice.kind == HarmonyKind::Pad ? 70 : 45),
              .chorus = static_cast<uint8_t>(voice.kind == HarmonyKind::Pad ? 40 : 10)};
    ++channel;
    if (channel == kDrumChannel) ++channel;
    std::vector<int> previous;
    int arpIndex = 0;
    for (int bar = 0; bar < plan.bars; ++bar) {
      const Section& section = plan.SectionOf(bar);
      const bool finalBar = bar == plan.bars - 1;
      if (!finalBar && (section.energy < voice.minEnergy || section.energy > voice.maxEnergy)) {
        previous.clear();
        continue;
      }
      const int root = plan.ChordAt(bar);
      std::vector<int> keys = Voice(plan, root, style.sevenths && voice.kind != HarmonyKind::Power, voice.centerKey, previous);
      previous = keys;
      if (voice.kind == HarmonyKind::Power) {
        int r = plan.key.KeyOfDegree(root, 2);
        while (r < voice.centerKey - 12) r += 12;
        while (r > voice.centerKey) r -= 12;
        keys = {r, r + 7, r + 12};
      }
      const int lift = section.energy == 3 ? 8 : section.energy == 1 ? -8 : 0;
      const std::string& p = finalBar ? std::string("x---------------") : voice.pattern;
      for (int step = 0; step < 16; ++step) {
        char c = p[static_cast<size_t>(step) % p.size()];
        if (c != 'x' && c != 'o') continue;
        int length = 1;
        while (step + length < 16 && p[static_cast<size_t>(step + length) % p.size()] == '-') ++length;
        if (finalBar) length = 16;
        uint32_t start = plan.StepTick(bar, step);
        uint32_t ticks = plan.StepTick(bar, step + length) - start;
        int velocity = voice.velocity + (c == 'x' ? 10 : 0) + lift;
        auto add = [&](int key, uint32_t t0, uint32_t len, int vel) {
          part.notes.push_back({t0, len, static_cast<uint8_t>(std::clamp(key, 0, 127)), Humanize(vel, 5, rng.Next())});
        };
        switch (voice.kind) {
          case HarmonyKind::Arp: {
            // Up through the chord and an octave above, one note per hit.
            size_t n = keys.size();
            size_t i = static_cast<size_t>(arpIndex) % (n * 2);
            int key = i < n ? keys[i] : keys[i - n] + 12;
            ++arpIndex;
            add(key, start, ticks * 8 / 10, velocity);
            break;
          }
          case HarmonyKind::Broken: {
            // Bass note on the accents, the upper chord tones in turn between them.
            if (c == 'x') {
              add(keys.front() - 12, start, ticks * 2, velocity);
            } else {
              size_t i = 1 + static_cast<size_t>(arpIndex) % (keys.size() - 1);
              ++arpIndex;
              add(keys[i], start, ticks * 2, velocity - 8);
            }
            break;
          }
          default:
            for (int key : keys) add(key, start, ticks * 9 / 10, velocity);
            break;
        }
      }
    }
    parts.push_back(std::move(part));
  }
  return parts;
}

}  // namespace songs
