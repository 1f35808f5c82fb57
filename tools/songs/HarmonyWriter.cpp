/*
 * Writes the accompaniment as one part per layer: a comping layer drawn from the style, then those
 * extras that win their chance. Each layer draws its program, rhythm and register once, then walks
 * the song bar by bar. Its first stroke in each half bar fetches the chord and voices it close to
 * the one before, and the layer's kind decides how those keys become notes. The last voicing, the
 * arpeggio position and the pad's held chord carry over from bar to bar, so bars must be written
 * in order.
 */
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "tools/songs/PartWriters.h"

namespace songs {
namespace {

// Chord tones as keys: the inversion nearest to the previous voicing, around `center`.
std::vector<int> Voice(const SongPlan& plan, int bar, const ChordSlot& chord, int center, const std::vector<int>& previous) {
  // Tries every inversion in octaves 2 to 5 and keeps the cheapest; a tie goes to the one tried
  // first. Inversion 1 of degrees 0 2 4 asks for 2 4 7, the wrapped tone moving up seven degrees.
  const std::vector<int> degrees = ChordTones(chord);
  std::vector<int> best;
  int bestCost = 1 << 30;
  for (int inversion = 0; inversion < static_cast<int>(degrees.size()); ++inversion) {
    for (int octave = 2; octave <= 5; ++octave) {
      std::vector<int> keys;
      for (size_t i = 0; i < degrees.size(); ++i) {
        const size_t at = i + static_cast<size_t>(inversion);
        keys.push_back(plan.Key(bar, degrees[at % degrees.size()] + (at >= degrees.size() ? 7 : 0), octave));
      }
      const int mid = (keys.front() + keys.back()) / 2;
      // Distance from the centre counts triple, so voice leading cannot drag the part far out of
      // its register. With centre 62 and previous keys 60 64 67, the keys 60 65 69 have their
      // middle at 64 and cost 6 + 3 = 9. With no previous voicing the centre alone decides.
      int cost = std::abs(mid - center) * 3;
      for (size_t i = 0; i < keys.size() && i < previous.size(); ++i) cost += std::abs(keys[i] - previous[i]);
      if (cost < bestCost) {
        bestCost = cost;
        best = keys;
      }
    }
  }
  return best;
}

enum class ArpOrder { Up, Down, UpDown, Outside };

// Turns a running index into a key; `keys` must not be empty. For 60 64 67, Up gives 60 64 67 72
// 76 79, Down gives the same six from the top, UpDown repeats 60 64 67 64, and Outside repeats 60
// 67 64.
int ArpKey(const std::vector<int>& keys, int index, ArpOrder order) {
  const int n = static_cast<int>(keys.size());
  switch (order) {
    case ArpOrder::Up: {
      const int i = index % (n * 2);
      return i < n ? keys[static_cast<size_t>(i)] : keys[static_cast<size_t>(i - n)] + 12;
    }
    case ArpOrder::Down: {
      const int i = index % (n * 2);
      return i < n ? keys[static_cast<size_t>(n - 1 - i)] + 12 : keys[static_cast<size_t>(2 * n - 1 - i)];
    }
    case ArpOrder::UpDown: {
      // A single key would make the period 0, and the remainder below would divide by it.
      const int period = 2 * n - 2 > 0 ? 2 * n - 2 : 1;
      const int i = index % period;
      return keys[static_cast<size_t>(i < n ? i : period - i)];
    }
    case ArpOrder::Outside: {
      // Lowest, highest, second lowest, second highest...
      const int i = index % n;
      return keys[static_cast<size_t>(i % 2 == 0 ? i / 2 : n - 1 - i / 2)];
    }
  }
  return keys.front();
}

}  // namespace

std::vector<Part> HarmonyWriter::Write(const SongPlan& plan, Rng rng, std::optional<int> programOverride, uint8_t firstChannel) {
  const Style& style = *plan.style;
  std::vector<const HarmonyLayer*> layers{&rng.Choose(style.harmony.comps)};
  for (const HarmonyLayer& extra : style.harmony.extras) {
    if (rng.Chance(extra.chance)) layers.push_back(&extra);
  }
  std::vector<Part> parts;
  uint8_t channel = firstChannel;
  for (size_t v = 0; v < layers.size(); ++v) {
    const HarmonyLayer& layer = *layers[v];
    const bool pad = layer.kind == HarmonyKind::Pad;
    uint8_t program = rng.Choose(layer.programs);
    // Only the comping layer obeys the override. The program is drawn first regardless, so an
    // override leaves the later draws unchanged.
    if (v == 0 && programOverride) program = static_cast<uint8_t>(*programOverride);
    Part part{.name = pad ? "Pad" : "Chords", .role = pad ? PartRole::Pad : PartRole::Chords,
              .channel = channel, .program = program, .volume = layer.volume, .pan = layer.pan};
    // Channels must rise from part to part: Composer takes the last part's channel plus one for
    // the melody.
    ++channel;
    if (channel == kDrumChannel) ++channel;
    // Pads hold their chords; every other layer plays the song's own version of its rhythm.
    std::string pattern = DrawSteps(rng.Choose(layer.patterns), rng);
    if (!pad) pattern = MutateSteps(pattern, rng, rng.Int(2, 3));
    const int center = rng.Int(layer.centerLow, layer.centerHigh);
    // The cast relies on ArpOrder having exactly four values, 0 to 3.
    const ArpOrder order = static_cast<ArpOrder>(rng.Int(0, 3));
    const int strumTicks = rng.Int(3, 6);
    std::vector<int> previous;
    // Runs on through chord changes and bars, so a figure continues instead of restarting with
    // each chord.
    int arpIndex = 0;
    std::vector<int> padKeys;
    uint32_t padNext = 0;  // where the pad's last chord would have ended, held to the full step
    for (int bar = 0; bar < plan.bars; ++bar) {
      const Section& section = plan.SectionOf(bar);
      const bool finalBar = bar == plan.bars - 1;
      // Breakdowns keep only the sustained and arpeggiated layers.
      const bool quiet = section.kind == SectionKind::Breakdown && !pad && layer.kind != HarmonyKind::Arp && v > 0;
      // The comping layer is exempt from the breakdown rule but not from its energy range. The
      // final bar overrides both, so every layer joins the last chord.
      if (!finalBar && (quiet || section.energy < layer.minEnergy || section.energy > layer.maxEnergy)) {
        // After a rest the layer voices its next chord from its centre alone, and a pad strikes
        // anew.
        previous.clear();
        padKeys.clear();
        continue;
      }
      const int lift = section.energy == 3 ? 8 : section.energy == 1 ? -8 : 0;
      const std::string& p = finalBar ? std::string("x---------------") : pattern;
      const size_t bars = std::max<size_t>(1, p.size() / 16);
      // Counted from the start of the song, not of the section: in a 32-step pattern, bar 5 reads
      // steps 16 to 31.
      const size_t offset = (static_cast<size_t>(bar) % bars) * 16;
      std::vector<int> keys;
      int keysHalf = -1;
      for (int step = 0; step < 16; ++step) {
        const char c = p[offset + static_cast<size_t>(step)];
        if (c != 'x' && c != 'o') continue;
        const int half = step >= 8 ? 1 : 0;
        // The chord changes at the first stroke in the new half, not at step 8 itself; a note held
        // over the middle of the bar keeps the earlier chord.
        if (half != keysHalf) {
          const ChordSlot& chord = plan.ChordAt(bar, step);
          keys = Voice(plan, bar, layer.kind == HarmonyKind::Power ? ChordSlot{chord.degree, ChordColour::Triad} : chord, center, previous);
          if (layer.kind == HarmonyKind::Power) {
            // Moves the root by octaves into the octave below the centre, then stacks a fifth and
            // an octave on it. With centre 50, a root of 36 rises to 48 and gives 48 55 60.
            int r = plan.Key(bar, chord.degree, 2);
            while (r < center - 12) r += 12;
            while (r > center) r -= 12;
            keys = {r, r + 7, r + 12};
          }
          previous = keys;
          keysHalf = half;
        }
        // Each dash lengthens the stroke by a step, so "x--" lasts three. The count stops at the
        // bar line.
        int length = 1;
        while (step + length < 16 && p[offset + static_cast<size_t>(step + length)] == '-') ++length;
        if (finalBar) length = 16;
        const uint32_t start = plan.StepTick(bar, step);
        const uint32_t ticks = plan.StepTick(bar, step + length) - start;
        const int velocity = layer.velocity + (c == 'x' ? 10 : 0) + lift;
        auto add = [&](int key, uint32_t t0, uint32_t len, int vel) {
          part.notes.push_back({t0, len, static_cast<uint8_t>(std::clamp(key, 0, 127)), Humanize(vel, 5, rng.Next())});
        };
        switch (layer.kind) {
          case HarmonyKind::Arp:
            add(ArpKey(keys, arpIndex++, order), start, ticks * 8 / 10, velocity);
            break;
          case HarmonyKind::Broken:
            // Bass note on the accents, the upper chord tones in turn between them.
            if (c == 'x') {
              add(keys.front() - 12, start, ticks * 2, velocity);
            } else {
              // Skips the lowest key, which the accents play an octave down; the chord needs at
              // least two keys or the remainder divides by zero.
              const size_t i = 1 + static_cast<size_t>(arpIndex++) % (keys.size() - 1);
              add(keys[i], start, ticks * 2, velocity - 8);
            }
            break;
          case HarmonyKind::Strum: {
            // Down strokes on the accents, up strokes between, a few ticks per string.
            const bool down = c == 'x' || step % 4 == 0;
            for (size_t i = 0; i < keys.size(); ++i) {
              const size_t string = down ? i : keys.size() - 1 - i;
              const uint32_t late = static_cast<uint32_t>(i) * static_cast<uint32_t>(strumTicks);
              // Strings start one after another but end together: for a 120-tick stroke and 5
              // ticks per string, the third starts 10 late and lasts 108 - 10 = 98. The fallback
              // keeps the unsigned subtraction from wrapping when the delay exceeds the stroke.
              add(keys[string], start + late, ticks * 9 / 10 > late ? ticks * 9 / 10 - late : ticks / 2, velocity - (down ? 0 : 10) - static_cast<int>(i) * 2);
            }
            break;
          }
          case HarmonyKind::Pad: {
            // A pad holds its chord across bars: the same chord again only lengthens it.
            const uint32_t length = finalBar ? ticks : ticks * 9 / 10;
            const bool held = padNext == start && padKeys == keys;
            if (held) {
              // The held chord is the last keys.size() notes, which is true only because the part
              // is sorted after all bars are written. A chord held over two 400-tick bars grows
              // from 360 to 400 + 360 = 760 ticks.
              for (size_t i = part.notes.size() - keys.size(); i < part.notes.size(); ++i) part.notes[i].length = start + length - part.notes[i].tick;
            } else {
              for (int key : keys) add(key, start, length, velocity);
            }
            padKeys = keys;
            // Uses the full stroke, not the shortened sounding length, or the next stroke would
            // never count as adjoining.
            padNext = start + ticks;
            break;
          }
          default:
            for (int key : keys) add(key, start, ticks * 9 / 10, velocity);
            break;
        }
      }
    }
    // Stable, so that notes sharing a tick stay in the order they were written.
    std::stable_sort(part.notes.begin(), part.notes.end(), [](const Note& a, const Note& b) { return a.tick < b.tick; });
    parts.push_back(std::move(part));
  }
  return parts;
}

}  // namespace songs
