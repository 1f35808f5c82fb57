#include <algorithm>
#include <cstdlib>
#include <map>

#include "tools/songs/PartWriters.h"

namespace songs {
namespace {

struct MotifNote {
  int step;    // 0..31 within the two bars
  int degree;  // scale degree relative to the lead's tonic
};
using Motif = std::vector<MotifNote>;

struct MotifShape {
  int grid;
  double density;
  int low, high;  // degree range
};

// Nearest chord tone of the chord on `root` to `degree`, staying within [low, high].
int SnapToChord(int degree, int root, int low, int high) {
  int best = degree;
  int bestDistance = 100;
  for (int d = low; d <= high; ++d) {
    int rel = ((d - root) % 7 + 7) % 7;
    if (rel != 0 && rel != 2 && rel != 4) continue;
    int distance = std::abs(d - degree);
    if (distance < bestDistance || (distance == bestDistance && d < best)) {
      bestDistance = distance;
      best = d;
    }
  }
  return best;
}

int NextDegree(Rng& rng, int degree, const MotifShape& shape) {
  static const std::vector<int> kMoves{-2, -1, 1, 2, -3, 3, 0, -4, 4};
  static const std::vector<double> kWeights{1.2, 3.0, 3.0, 1.2, 0.5, 0.5, 0.7, 0.2, 0.2};
  int d = degree + kMoves[rng.Pick(kWeights)];
  if (d < shape.low) d = shape.low + (shape.low - d);
  if (d > shape.high) d = shape.high - (d - shape.high);
  return std::clamp(d, shape.low, shape.high);
}

Motif MakeMotif(Rng& rng, const MotifShape& shape, int rootA, int rootB) {
  Motif m;
  for (int s = 0; s < 32; s += shape.grid) {
    double p = s == 0 ? 0.9 : s % 8 == 0 ? 0.8 : s % 4 == 0 ? 0.6 : shape.density;
    if (s >= 28) p *= 0.15;  // breathe before the next phrase
    if (s == 16) p = 0.95;
    if (rng.Chance(p)) m.push_back({s, 0});
  }
  if (m.empty() || m.front().step != 0) m.insert(m.begin(), {0, 0});
  int degree = SnapToChord((shape.low + shape.high) / 2 + rng.Int(-1, 1), rootA, shape.low, shape.high);
  for (size_t i = 0; i < m.size(); ++i) {
    if (i > 0) degree = NextDegree(rng, degree, shape);
    int root = m[i].step < 16 ? rootA : rootB;
    if (m[i].step % 4 == 0) degree = SnapToChord(degree, root, shape.low, shape.high);
    m[i].degree = degree;
  }
  return m;
}

enum class Variation { Same, NewEnding, Shifted, Cadence };

Motif Vary(const Motif& motif, Variation variation, Rng& rng, const MotifShape& shape, int rootA, int rootB, bool finalCadence) {
  Motif m = motif;
  switch (variation) {
    case Variation::Same:
      break;
    case Variation::NewEnding: {
      size_t keep = m.size() > 3 ? m.size() - 2 : m.size();
      int degree = m[keep - 1].degree;
      for (size_t i = keep; i < m.size(); ++i) {
        degree = NextDegree(rng, degree, shape);
        m[i].degree = degree;
      }
      break;
    }
    case Variation::Shifted: {
      int shift = rng.Chance(0.5) ? 1 : -1;
      for (auto& n : m) n.degree = std::clamp(n.degree + shift, shape.low, shape.high);
      break;
    }
    case Variation::Cadence: {
      // The first bar as it was, then a held chord tone: the phrase comes to rest.
      Motif c;
      for (const auto& n : m) {
        if (n.step < 16) c.push_back(n);
      }
      int target = rootB == 0 || finalCadence ? 0 : rootB;
      int last = c.empty() ? target : c.back().degree;
      int degree = SnapToChord(last, target, shape.low, shape.high);
      if (finalCadence) degree = SnapToChord(shape.low + 7 <= shape.high ? shape.low + 7 : shape.low, 0, shape.low, shape.high);
      c.push_back({16, degree});
      m = c;
      break;
    }
  }
  // Strong beats always land on the chord underneath.
  for (auto& n : m) {
    if (n.step % 8 == 0) n.degree = SnapToChord(n.degree, n.step < 16 ? rootA : rootB, shape.low, shape.high);
  }
  return m;
}

}  // namespace

MelodyWriter::Result MelodyWriter::Write(const SongPlan& plan, Rng rng, uint8_t leadProgram, uint8_t leadChannel, uint8_t counterChannel) {
  const Style& style = *plan.style;
  Result result;
  result.lead = Part{.name = "Lead", .role = PartRole::Lead, .channel = leadChannel, .program = leadProgram,
                     .volume = style.leadVolume, .pan = 60, .reverb = 50, .chorus = 10};
  result.counter = Part{.name = "Counter", .role = PartRole::Counter, .channel = counterChannel,
                        .program = style.counterProgram, .volume = 84, .pan = 84, .reverb = 70, .chorus = 0};

  const int g = style.leadGrid;
  const MotifShape verseShape{g, style.leadDensity * 0.8, 0, 7};
  const MotifShape chorusShape{g, std::min(0.9, style.leadDensity * 1.2), 2, 10};
  const MotifShape bridgeShape{std::min(8, g * 2), 0.3, 0, 8};
  std::map<SectionKind, Motif> motifs;
  std::map<SectionKind, MotifShape> shapes{{SectionKind::Verse, verseShape}, {SectionKind::Chorus, chorusShape},
                                           {SectionKind::Bridge, bridgeShape}};
  Rng motifRng = rng.Fork(1);
  for (const Section& s : plan.sections) {
    SectionKind kind = s.kind == SectionKind::Outro || s.kind == SectionKind::Intro ? SectionKind::Chorus : s.kind;
    if (!motifs.count(kind)) motifs[kind] = MakeMotif(motifRng, shapes[kind], plan.ChordAt(s.firstBar), plan.ChordAt(s.firstBar + 1));
  }

  std::map<SectionKind, int> occurrences;
  Rng variationRng = rng.Fork(2);
  for (const Section& s : plan.sections) {
    const int occurrence = occurrences[s.kind]++;
    const bool intro = s.kind == SectionKind::Intro;
    const bool outro = s.kind == SectionKind::Outro;
    SectionKind motifKind = intro || outro ? SectionKind::Chorus : s.kind;
    const Motif& motif = motifs[motifKind];
    const MotifShape& shape = shapes[motifKind];
    Part& target = intro ? result.counter : result.lead;
    // The intro previews the chorus hook on the counter instrument in its second half.
    int firstBar = intro ? s.firstBar + s.bars / 2 : s.firstBar;
    int octave = intro ? style.leadOctave : style.leadOctave - 1;
    int units = (s.firstBar + s.bars - firstBar) / 2;
    Rng unitRng = variationRng.Fork(static_cast<uint64_t>(occurrence * 131 + static_cast<int>(s.kind)));
    for (int u = 0; u < units; ++u) {
      int bar = firstBar + u * 2;
      bool lastUnit = u == units - 1;
      Variation v = lastUnit ? Variation::Cadence
                    : u % 4 == 1 ? Variation::NewEnding
                    : u % 4 == 2 && units > 4 ? Variation::Shifted
                                              : Variation::Same;
      if (occurrence > 0 && u % 4 == 0 && u > 0) v = Variation::NewEnding;
      bool finalCadence = lastUnit && bar + 2 >= plan.bars;
      Motif m = Vary(motif, v, unitRng, shape, plan.ChordAt(bar), plan.ChordAt(bar + 1), finalCadence);
      for (size_t i = 0; i < m.size(); ++i) {
        int step = m[i].step;
        int nextStep = i + 1 < m.size() ? m[i + 1].step : 32;
        int lengthSteps = std::min(nextStep - step, v == Variation::Cadence && i + 1 == m.size() ? 16 : 8);
        int noteBar = bar + step / 16;
        uint32_t start = plan.StepTick(noteBar, step % 16);
        uint32_t end = plan.StepTick(bar, step + lengthSteps);
        int velocity = (step % 8 == 0 ? 102 : step % 4 == 0 ? 94 : 86) + (s.energy == 3 ? 6 : 0);
        if (intro) velocity -= 18;
        if (outro) velocity -= (bar - s.firstBar) * 4;
        int key = plan.key.KeyOfDegree(m[i].degree, octave);
        target.notes.push_back({start, std::max<uint32_t>((end - start) * 88 / 100, 40), static_cast<uint8_t>(key),
                                Humanize(velocity, 6, unitRng.Next())});
      }
    }
  }
  return result;
}

}  // namespace songs
