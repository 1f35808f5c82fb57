#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "tools/songs/PartWriters.h"

namespace songs {
namespace {

// One note of a two-bar unit: its step (0..31), length in steps and scale degree.
struct MelodyNote {
  int step;
  int length;
  int degree;
};
using Unit = std::vector<MelodyNote>;

// How a section's melody moves: where it sits, how busy it is, how it bends.
struct Feel {
  int grid = 2;          // steps between possible onsets
  double density = 0.5;  // chance of splitting a beat into shorter notes
  double syncopation = 0.2;
  double holds = 0.3;    // chance a beat holds the note before
  int low = 0, high = 7; // register in scale degrees
};

enum class Contour { Rise, Fall, Arch, Valley, Wave };

double ContourAt(Contour c, double t) {
  switch (c) {
    case Contour::Rise: return t;
    case Contour::Fall: return 1 - t;
    case Contour::Arch: return std::sin(M_PI * t);
    case Contour::Valley: return 1 - std::sin(M_PI * t);
    case Contour::Wave: return 0.5 + 0.5 * std::sin(2 * M_PI * t);
  }
  return 0.5;
}

// The chord tones of `chord` nearest to `degree` within [low, high].
int SnapToChord(int degree, const ChordSlot& chord, int low, int high) {
  const std::vector<int> tones = ChordTones(chord);
  int best = degree;
  int bestDistance = 100;
  for (int d = low; d <= high; ++d) {
    const int rel = ((d - chord.degree) % 7 + 7) % 7;
    bool tone = false;
    for (int t : tones) tone = tone || ((t - chord.degree) % 7 + 7) % 7 == rel;
    if (!tone) continue;
    const int distance = std::abs(d - degree);
    if (distance < bestDistance || (distance == bestDistance && d < best)) {
      bestDistance = distance;
      best = d;
    }
  }
  return best;
}

// A chord tone for a strong beat: the nearest to `degree`, but not `avoid` (the note before)
// when another lies within a third, taking the one in the melody's direction on a tie.
int ChordToneFor(int degree, const ChordSlot& chord, int low, int high, int avoid, int direction) {
  int best = SnapToChord(degree, chord, low, high);
  if (best != avoid) return best;
  int bestDistance = 100;
  for (int d = low; d <= high; ++d) {
    if (d == avoid || SnapToChord(d, chord, low, high) != d) continue;
    const int distance = std::abs(d - degree) * 2 + ((d - degree) * direction < 0 ? 1 : 0);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = d;
    }
  }
  return std::abs(best - degree) <= 2 ? best : avoid;
}

// The rhythm of a unit as note starts and lengths, built beat by beat from rhythm cells.
// `ending` holds the unit's last beats as one long note (a phrase comes to rest).
std::vector<std::pair<int, int>> MakeRhythm(Rng& rng, const Feel& feel, bool ending, bool pickup) {
  // Cells of one beat: 'x' a note starts, '-' the note before goes on, '.' silence.
  struct Cell {
    const char* steps;
    double weight;
    int grid;  // the finest grid the cell needs
  };
  const Cell cells[] = {
      {"x---", 2.5, 4},
      {"x-x-", 2.5 * feel.density * 2, 2},
      {"x--x", 1.0 * feel.density * 2, 1},
      {"x-xx", 0.6 * feel.density * 2, 1},
      {"xxx-", 0.5 * feel.density * 2, 1},
      {"--x-", 2.0 * feel.syncopation, 2},
      {"..x-", 1.2 * feel.syncopation, 2},
      {"----", 2.0 * feel.holds, 4},
      {"x-..", 0.5, 4},
      {"....", 0.4, 4},
  };
  std::string steps;
  for (int beat = 0; beat < 8; ++beat) {
    std::vector<double> weights;
    for (const Cell& c : cells) {
      double w = c.grid >= feel.grid ? c.weight : 0.0;
      // A unit starts with a note (or, as a pickup, a rest before one); the first bar's
      // third beat carries the phrase on.
      if ((beat == 0 && !pickup) || beat == 4) w = c.steps[0] == 'x' ? w : 0.0;
      if (beat == 0 && pickup) w = c.steps[0] == '.' ? 1.0 : 0.0;
      weights.push_back(w);
    }
    if (ending && beat >= 6) {
      steps += beat == 6 ? "x---" : (rng.Chance(0.5) ? "----" : "--..");
      continue;
    }
    steps += cells[rng.Pick(weights)].steps;
  }
  std::vector<std::pair<int, int>> notes;
  for (int s = 0; s < 32; ++s) {
    if (steps[static_cast<size_t>(s)] != 'x') continue;
    int length = 1;
    while (s + length < 32 && steps[static_cast<size_t>(s + length)] == '-') ++length;
    notes.push_back({s, length});
  }
  if (notes.empty()) notes.push_back({0, 8});
  return notes;
}

// Pitches for a rhythm: they follow a contour across the unit, mostly by step, leaping now
// and then (and stepping back after a leap), landing on the chord's tones on strong beats and
// long notes. The last note ends the phrase: on the chord's root when `close`, else on
// another of its tones.
Unit MakePitches(Rng& rng, const std::vector<std::pair<int, int>>& rhythm, const Feel& feel, Contour contour, int start,
                 const ChordSlot& chordA, const ChordSlot& chordB, bool close, const ChordSlot& closeChord) {
  Unit unit;
  int degree = start;
  int leap = 0;
  int towards = 1;
  for (size_t i = 0; i < rhythm.size(); ++i) {
    const auto [step, length] = rhythm[i];
    const double t = static_cast<double>(step) / 32.0;
    const int target = feel.low + static_cast<int>(std::lround(ContourAt(contour, t) * (feel.high - feel.low)));
    const int before = degree;
    if (i > 0) {
      towards = target > degree ? 1 : target < degree ? -1 : (rng.Chance(0.5) ? 1 : -1);
      if (leap != 0) {
        degree -= leap > 0 ? 1 : -1;  // after a leap, a step back
        leap = 0;
      } else if (std::abs(target - degree) > 2 && rng.Chance(0.4)) {
        leap = target - degree;
        degree = target;
      } else if (!rng.Chance(0.06)) {  // now and then the same note again
        degree += towards * (rng.Chance(0.7) ? 1 : 2);
      }
    }
    degree = std::clamp(degree, feel.low, feel.high);
    const ChordSlot& chord = step < 16 ? chordA : chordB;
    if (step % 8 == 0 || length >= 4) degree = ChordToneFor(degree, chord, feel.low, feel.high, i > 0 ? before : 1000, towards);
    unit.push_back({step, length, degree});
  }
  MelodyNote& last = unit.back();
  if (close) {
    int root = closeChord.degree;
    while (root < feel.low) root += 7;
    while (root + 7 <= feel.high && std::abs(root + 7 - last.degree) < std::abs(root - last.degree)) root += 7;
    last.degree = std::clamp(root, feel.low, feel.high);
  } else {
    const ChordSlot& chord = last.step < 16 ? chordA : chordB;
    int d = SnapToChord(last.degree, chord, feel.low, feel.high);
    if (((d - chord.degree) % 7 + 7) % 7 == 0) d = SnapToChord(d + 2, chord, feel.low, feel.high);
    last.degree = d;
  }
  // Never the same pitch three times running: a melody that stands still is no phrase.
  for (size_t i = 2; i < unit.size(); ++i) {
    if (unit[i].degree == unit[i - 1].degree && unit[i - 1].degree == unit[i - 2].degree && i + 1 < unit.size())
      unit[i].degree = std::clamp(unit[i].degree + (unit[i].degree < feel.high ? 1 : -1), feel.low, feel.high);
  }
  return unit;
}

std::vector<int> RhythmOf(const Unit& u) {
  std::vector<int> r;
  for (const MelodyNote& n : u) r.push_back(n.step);
  return r;
}

// Small changes a singer makes when a line comes round again: a long note split in two, a
// pickup into a downbeat, a note anticipated by an eighth. One or two of them, anywhere.
Unit Ornament(const Unit& unit, Rng& rng, const Feel& feel) {
  Unit u = unit;
  const int count = rng.Int(1, 2);
  for (int made = 0, tries = 0; made < count && tries < 12; ++tries) {
    const size_t i = static_cast<size_t>(rng.Int(0, static_cast<int>(u.size()) - 1));
    MelodyNote& n = u[i];
    switch (rng.Int(0, 2)) {
      case 0:
        if (n.length >= 4 && n.step + n.length / 2 < 32) {
          const int half = n.length / 2;
          const MelodyNote second{n.step + half, n.length - half, std::clamp(n.degree + (rng.Chance(0.5) ? 1 : -1), feel.low, feel.high)};
          n.length = half;
          u.insert(u.begin() + static_cast<long>(i) + 1, second);
          ++made;
        }
        break;
      case 1:
        if (n.step % 4 == 0 && i > 0 && u[i - 1].step + 1 < n.step - 1) {
          u[i - 1].length = std::min(u[i - 1].length, n.step - 1 - u[i - 1].step);
          const MelodyNote pickup{n.step - 1, 1, std::clamp(n.degree + 1, feel.low, feel.high)};
          u.insert(u.begin() + static_cast<long>(i), pickup);
          ++made;
        }
        break;
      default:
        if (n.step % 4 == 0 && i > 0 && u[i - 1].step < n.step - 2) {
          u[i - 1].length = std::min(u[i - 1].length, n.step - 2 - u[i - 1].step);
          n.length += 2;
          n.step -= 2;
          ++made;
        }
        break;
    }
  }
  return u;
}

// A section kind's tune: its call, the answer, the call again with a new turn, and the
// closing answer; long sections add a second call.
struct Theme {
  Unit call, answer, callAgain, close, second;
};

}  // namespace

MelodyWriter::Result MelodyWriter::Write(const SongPlan& plan, Rng rng, std::optional<int> leadProgram, uint8_t leadChannel,
                                         uint8_t counterChannel) {
  const Style& style = *plan.style;
  const LeadStyle& lead = style.lead;
  Result result;
  result.lead = Part{.name = "Lead", .role = PartRole::Lead, .channel = leadChannel,
                     .program = leadProgram ? static_cast<uint8_t>(*leadProgram) : rng.Choose(lead.programs),
                     .volume = style.leadVolume, .pan = 64};
  result.counter = Part{.name = "Counter", .role = PartRole::Counter, .channel = counterChannel,
                        .program = rng.Choose(lead.counterPrograms), .volume = 92, .pan = 64};

  const int grid = rng.Choose(lead.grids);
  const int lo = lead.lowDegree, hi = lead.highDegree, span = hi - lo;
  // Each section kind sits in its own part of the range and moves in its own way; the chorus
  // rides highest with the longest notes, the verse talks in the middle.
  std::map<SectionKind, Feel> feels;
  feels[SectionKind::Verse] = {grid, lead.density, lead.syncopation * 0.7, 0.25, lo, lo + span * 3 / 5};
  feels[SectionKind::PreChorus] = {grid, lead.density * 1.2, lead.syncopation * 0.5, 0.15, lo + span * 3 / 10, lo + span * 17 / 20};
  feels[SectionKind::Chorus] = {std::max(grid, 2) == 4 ? 4 : 2, lead.density * 0.8, lead.syncopation * 1.4, 0.45, lo + span * 2 / 5, hi};
  feels[SectionKind::Bridge] = {std::max(grid, 2), lead.density * 0.5, lead.syncopation, 0.6, lo, lo + span * 3 / 4};
  feels[SectionKind::Solo] = {grid == 4 ? 2 : 1, std::min(1.0, lead.density * 1.6), lead.syncopation, 0.1, lo, hi};

  auto chordsAt = [&](int bar) { return std::pair<ChordSlot, ChordSlot>{plan.ChordAt(bar, 0), plan.ChordAt(bar + 1, 0)}; };
  auto randomContour = [&] { return static_cast<Contour>(rng.Int(0, 4)); };
  auto makeUnit = [&](const Feel& feel, int bar, bool ending, bool close, bool pickup, int start) {
    const auto [a, b] = chordsAt(bar);
    const ChordSlot closeChord = plan.ChordAt(bar + 1, 8);
    return MakePitches(rng, MakeRhythm(rng, feel, ending, pickup), feel, randomContour(), start, a, b, close, closeChord);
  };
  // A variant of a unit: its opening (the first `keep` steps) kept, the rest drawn again
  // (call and answer share their opening, as sung phrases do).
  auto newTurn = [&](const Unit& u, const Feel& feel, int bar, bool close, int keep) {
    Unit fresh = makeUnit(feel, bar, true, close, false, u.back().degree);
    Unit out;
    for (const MelodyNote& n : u) {
      if (n.step < keep) out.push_back(n);
    }
    for (const MelodyNote& n : fresh) {
      if (n.step >= keep) out.push_back(n);
    }
    if (out.empty() || out.back().step < keep) out.push_back({keep, 32 - keep, fresh.back().degree});
    for (size_t i = 0; i + 1 < out.size(); ++i) out[i].length = std::min(out[i].length, out[i + 1].step - out[i].step);
    return out;
  };

  std::map<SectionKind, Theme> themes;
  auto themeOf = [&](SectionKind kind, int firstBar) -> const Theme& {
    auto it = themes.find(kind);
    if (it != themes.end()) return it->second;
    const Feel& feel = feels[kind];
    Theme t;
    const bool pickup = kind == SectionKind::Verse && rng.Chance(0.4);
    const int start = (feel.low + feel.high) / 2 + rng.Int(-2, 1);
    t.call = makeUnit(feel, firstBar, false, false, pickup, start);
    if (kind == SectionKind::Chorus) {
      // The hook must not ride the verse's rhythm.
      for (int tries = 0; tries < 6 && themes.count(SectionKind::Verse) && RhythmOf(t.call) == RhythmOf(themes[SectionKind::Verse].call); ++tries)
        t.call = makeUnit(feel, firstBar, false, false, false, start);
    }
    t.answer = newTurn(t.call, feel, firstBar + 2, false, 8);
    t.callAgain = Ornament(t.call, rng, feel);
    t.close = newTurn(t.call, feel, firstBar + 6, true, 16);
    t.second = makeUnit(feel, firstBar + 8, false, false, false, std::clamp(start + 2, feel.low, feel.high));
    return themes.emplace(kind, std::move(t)).first->second;
  };

  const int leadOctave = lead.octave - 1;
  auto emit = [&](Part& target, const Unit& unit, int bar, int octave, int velocityShift, int degreeShift, const Feel& feel) {
    for (size_t i = 0; i < unit.size(); ++i) {
      const MelodyNote& n = unit[i];
      const int nextStep = i + 1 < unit.size() ? unit[i + 1].step : 32;
      const int steps = std::max(1, std::min(n.length, nextStep - n.step));
      const int noteBar = bar + n.step / 16;
      if (noteBar >= plan.bars) continue;
      const uint32_t start = plan.StepTick(noteBar, n.step % 16);
      const uint32_t end = plan.StepTick(bar, n.step + steps);
      // Strong beats follow the chord that is really there (loops of one kind can differ).
      int degree = n.degree + degreeShift;
      if (n.step % 8 == 0) degree = SnapToChord(degree, plan.ChordAt(noteBar, n.step % 16), feel.low - 2, feel.high + 2);
      const int velocity = (n.step % 8 == 0 ? 102 : n.step % 4 == 0 ? 94 : 86) + velocityShift;
      target.notes.push_back({start, std::max<uint32_t>((end - start) * 88 / 100, 40),
                              static_cast<uint8_t>(std::clamp(plan.Key(noteBar, degree, octave), 36, 100)), Humanize(velocity, 6, rng.Next())});
    }
  };
  // The counter answers the lead where the lead breathes: a short figure in the unit's last
  // beats, an octave up.
  const bool answers = rng.Chance(0.7);
  auto answer = [&](const Unit& unit, int bar, int velocityShift) {
    const int lastEnd = unit.back().step + unit.back().length;
    const int lastStart = unit.back().step;
    const int from = std::max(lastStart + 4, 24);
    if (!answers || from > 28 || lastEnd > 32) return;
    const Feel& feel = feels[SectionKind::Chorus];
    const ChordSlot& chord = plan.ChordAt(bar + 1, 8);
    int degree = SnapToChord(unit.back().degree + (rng.Chance(0.5) ? 2 : -2), chord, feel.low, feel.high);
    Unit figure;
    for (int s = from; s < 32; s += 2) {
      figure.push_back({s, 2, degree});
      degree = SnapToChord(degree + (rng.Chance(0.6) ? -2 : 2), chord, feel.low, feel.high);
    }
    emit(result.counter, figure, bar, lead.octave, velocityShift - 14, 0, feel);
  };

  std::map<SectionKind, int> occurrences;
  for (const Section& s : plan.sections) {
    const int occurrence = occurrences[s.kind]++;
    const int units = s.bars / 2;
    switch (s.kind) {
      case SectionKind::Intro: {
        // The counter previews the chorus hook in the intro's second half.
        const Theme& hook = themeOf(SectionKind::Chorus, s.firstBar);
        const int first = s.bars >= 8 ? units / 2 : std::max(0, units - 1);
        for (int u = first; u < units; ++u) emit(result.counter, u % 2 == 0 ? hook.call : hook.answer, s.firstBar + u * 2, lead.octave, -6, 0, feels[SectionKind::Chorus]);
        break;
      }
      case SectionKind::Breakdown: {
        // The hook alone on the counter over the held chords, every other unit.
        const Theme& hook = themeOf(SectionKind::Chorus, s.firstBar);
        for (int u = 0; u < units; u += 2) emit(result.counter, hook.call, s.firstBar + u * 2, lead.octave, -4, 0, feels[SectionKind::Chorus]);
        break;
      }
      case SectionKind::Solo: {
        // A solo never repeats itself: every unit is new, with arcs across the whole range.
        const Feel& feel = feels[SectionKind::Solo];
        int start = (feel.low + feel.high) / 2;
        for (int u = 0; u < units; ++u) {
          Unit unit = makeUnit(feel, s.firstBar + u * 2, u == units - 1, u == units - 1, false, start);
          emit(result.lead, unit, s.firstBar + u * 2, leadOctave, 4, 0, feel);
          start = unit.back().degree;
        }
        break;
      }
      case SectionKind::Outro: {
        const Theme& hook = themeOf(SectionKind::Chorus, s.firstBar);
        const Feel& feel = feels[SectionKind::Chorus];
        for (int u = 0; u < units; ++u) {
          const Unit& unit = u == units - 1 ? hook.close : u % 2 == 0 ? hook.call : hook.answer;
          emit(result.lead, unit, s.firstBar + u * 2, leadOctave, -u * 6, 0, feel);
        }
        break;
      }
      default: {
        const SectionKind kind = s.kind;
        const Feel& feel = feels[kind];
        const Theme& theme = themeOf(kind, s.firstBar);
        for (int u = 0; u < units; ++u) {
          const bool last = u == units - 1;
          Unit unit;
          if (last) unit = theme.close;
          else if (u % 2 == 1) unit = theme.answer;
          else if (units >= 8 && u == 4) unit = theme.second;
          else unit = u == 0 ? theme.call : theme.callAgain;
          // Later verses get new answers (new words to the tune); later choruses keep the hook
          // with a singer's small changes.
          if (occurrence > 0) {
            if (kind == SectionKind::Verse && u % 2 == 1) unit = newTurn(unit, feel, s.firstBar + u * 2, last, 8);
            else if (rng.Chance(0.8)) unit = Ornament(unit, rng, feel);
          }
          const int velocity = (s.energy == 3 ? 6 : 0);
          emit(result.lead, unit, s.firstBar + u * 2, leadOctave, velocity, 0, feel);
          if (kind == SectionKind::Chorus) answer(unit, s.firstBar + u * 2, velocity);
        }
        break;
      }
    }
  }
  for (Part* p : {&result.lead, &result.counter}) {
    std::stable_sort(p->notes.begin(), p->notes.end(), [](const Note& a, const Note& b) { return a.tick < b.tick; });
    // A note ends before the next begins: a lead is one voice.
    for (size_t i = 0; i + 1 < p->notes.size(); ++i) {
      Note& n = p->notes[i];
      const uint32_t next = p->notes[i + 1].tick;
      if (next <= n.tick) {
        p->notes.erase(p->notes.begin() + static_cast<long>(i) + 1);
        --i;
        continue;
      }
      if (n.tick + n.length > next) n.length = std::max<uint32_t>(1, next - n.tick - 10);
    }
  }
  return result;
}

}  // namespace songs
