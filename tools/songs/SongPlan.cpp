#include "tools/songs/SongPlan.h"

namespace songs {

uint8_t Humanize(int velocity, int spread, uint64_t draw) {
  int offset = spread > 0 ? static_cast<int>(draw % static_cast<uint64_t>(2 * spread + 1)) - spread : 0;
  int v = velocity + offset;
  return static_cast<uint8_t>(v < 1 ? 1 : v > 127 ? 127 : v);
}

std::string DrawSteps(const std::string& pattern, Rng& rng, char hit) {
  std::string out = pattern;
  for (char& c : out) {
    if (c >= '1' && c <= '9') c = rng.Chance((c - '0') / 10.0) ? hit : '.';
  }
  return out;
}

std::string MutateSteps(const std::string& pattern, Rng& rng, int changes, bool bass) {
  std::string out = pattern;
  const int n = static_cast<int>(out.size());
  auto isHit = [&](char c) { return c != '.' && c != '-'; };
  // Only changes the ear can tell count: a new or a missing hit, a moved note, a new pitch.
  for (int done = 0, tries = 0; done < changes && tries < changes * 8; ++tries) {
    const int step = rng.Int(1, n - 1);
    char& c = out[static_cast<size_t>(step)];
    if (c == '.' || c == '-') {
      // A silent step gains a hit; a held one is struck again.
      c = bass ? (rng.Chance(0.6) ? 'R' : '5') : 'o';
    } else if (step % 4 != 0) {
      if (bass && step >= 2 && out[static_cast<size_t>(step - 2)] == '.' && rng.Chance(0.5)) {
        out[static_cast<size_t>(step - 2)] = c;  // anticipated by an eighth
        c = '-';
      } else {
        c = rng.Chance(0.3) ? '-' : '.';
      }
    } else if (bass && isHit(c)) {
      c = c == '5' ? 'R' : '5';  // a beat on the fifth instead of the root, or back
    } else {
      continue;
    }
    ++done;
  }
  // A line never starts with a hold.
  if (!out.empty() && out[0] == '-') out[0] = bass ? 'R' : 'o';
  return out;
}

std::vector<int> ChordTones(const ChordSlot& chord) {
  const int r = chord.degree;
  switch (chord.colour) {
    case ChordColour::Triad: return {r, r + 2, r + 4};
    case ChordColour::Seventh: return {r, r + 2, r + 4, r + 6};
    case ChordColour::Sus2: return {r, r + 1, r + 4};
    case ChordColour::Sus4: return {r, r + 3, r + 4};
    case ChordColour::Add9: return {r, r + 2, r + 4, r + 8};
  }
  return {r, r + 2, r + 4};
}

}  // namespace songs
