/*
 * Turns an arrangement into one set of notes per difficulty, writes that chart as MIDI and checks
 * it against the playing limits. Candidates lists every sound worth charting with a weight, a lane
 * and a frequency range; Make merges those sharing a tick into moments, and each Band then picks
 * moments by index, so all difficulties draw on one time-ordered list. The order of passes
 * matters: section budgets, then gap filling, then growth from the easiest band up, then thinning
 * from the hardest down, and only then lanes and lengths. CheckRules measures the finished chart
 * with the same GameSeconds and MinGapAt that guided the choice.
 */
#include "tools/songs/Charter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "tools/songs/MidiWriter.h"

namespace songs {
namespace {

// Rows are indexed by difficulty: the smallest gap in seconds, then notes per second indexed by
// section energy. At 500000 microseconds a quarter, eight bars last 16 s, so Normal at energy 2
// gets a budget of 2.0 * 16 = 32 notes.
const std::array<DifficultyRule, kDifficultyCount> kRules{{
    {0.50, {0.4, 0.55, 0.8, 1.0}},   // SuperEasy
    {0.25, {0.6, 0.9, 1.4, 1.9}},    // Easy
    {0.18, {0.9, 1.3, 2.0, 2.7}},    // Normal
    {0.14, {1.2, 1.8, 2.7, 3.6}},    // Advanced
    {0.10, {1.6, 2.4, 3.6, 4.8}},    // SuperHard
}};

// Gap filling aims a little under the limits, so float rounding never decides a rule.
constexpr double kFillGapSeconds = kLongestGapSeconds - 0.4;
constexpr double kFillFirstSeconds = kLatestFirstNoteSeconds - 0.4;

// Notes of one chord part this close belong to one strum.
constexpr uint32_t kStrumTicks = 30;

// Equal temperament around key 69 at 440 Hz; twelve keys lower, key 57 gives 220 Hz.
double KeyHz(int key) { return 440.0 * std::pow(2.0, (key - 69) / 12.0); }

// One chartable moment: every audible candidate on a tick, merged.
struct Moment {
  uint32_t tick;
  uint32_t length;
  // Only ranks moments against each other; it never reaches the chart.
  double weight;
  // Runs from 0 at the low end of a band to 1 at the high end, and becomes a key only once the
  // band is known.
  double lane;
  float seconds;
};

// Merges only candidates on exactly the same tick; sounds a few ticks apart stay separate moments,
// and the minimum gap keeps a band from taking both. The map is ordered by tick, so the result is
// in time order, which the searches in Band depend on.
std::vector<Moment> Moments(const std::vector<ChartCandidate>& candidates, uint32_t microsPerQuarter) {
  std::map<uint32_t, Moment> byTick;
  for (const ChartCandidate& c : candidates) {
    auto [it, inserted] = byTick.try_emplace(c.tick, Moment{c.tick, c.length, c.weight, c.lane, GameSeconds(c.tick, microsPerQuarter)});
    if (inserted) continue;
    // Where melody and drums meet, the moment is stronger; the strongest sound keeps its lane.
    Moment& m = it->second;
    // On equal weights the earlier candidate keeps its lane. Drums carry length 0, so a stronger
    // melody note arriving after a drum also brings its own length.
    if (c.weight > m.weight) {
      m.lane = c.lane;
      m.length = std::max(m.length, c.length);
    }
    // The bonus comes on top of the larger weight, not the sum: a kick of 2.5 under a lead note of
    // 5.5 makes 6.0, whichever came first.
    m.weight = std::max(m.weight, c.weight) + 0.5;
  }
  std::vector<Moment> out;
  for (const auto& [tick, m] : byTick) out.push_back(m);
  return out;
}

// The notes of one band as they are chosen, by index into the song's moments (in time order).
class Band {
 public:
  // Keeps a reference to the moments, so the list must outlive the band and stay unchanged: chosen
  // notes are stored as indices into it.
  Band(const std::vector<Moment>& moments, int difficulty, const ChartSettings& settings)
      : moments_(moments), difficulty_(difficulty), settings_(settings) {}

  // Looks only at the nearest chosen note on each side, which is enough because everything further
  // off is further away in time. The gap asked for is always that of the earlier note of the pair,
  // as in CheckRules; this matters while the gentle start eases and the limit changes with time. A
  // gap exactly at the limit passes.
  [[nodiscard]] bool Fits(size_t i) const {
    const float t = moments_[i].seconds;
    if (t < kTravelSeconds || chosen_.count(i)) return false;
    auto next = chosen_.lower_bound(i);
    if (next != chosen_.end() && moments_[*next].seconds - t < Charter::MinGapAt(difficulty_, t, settings_)) return false;
    if (next != chosen_.begin()) {
      const float before = moments_[*std::prev(next)].seconds;
      if (t - before < Charter::MinGapAt(difficulty_, before, settings_)) return false;
    }
    return true;
  }
  // Does not test the spacing itself: callers pass an index that Fits or Strongest has just
  // approved.
  void Add(size_t i) { chosen_.insert(i); }
  [[nodiscard]] size_t Count() const { return chosen_.size(); }
  [[nodiscard]] const std::set<size_t>& Chosen() const { return chosen_; }

  // The strongest moment in [from, to) seconds that fits; moments_.size() when none does.
  [[nodiscard]] size_t Strongest(double from, double to) const {
    size_t best = moments_.size();
    for (size_t i = First(from); i < moments_.size() && moments_[i].seconds < to; ++i) {
      // The strict comparison gives ties to the earliest moment.
      if (Fits(i) && (best == moments_.size() || moments_[i].weight > moments_[best].weight)) best = i;
    }
    return best;
  }

  // Fills every stretch with no ball longer than the limits allow, from the strongest moments
  // in the middle of the stretch first.
  void FillGaps() {
    // Each round finds the first stretch that is too long, puts one note in it and starts over,
    // since the new note may leave a half that is still too long. It ends because every round
    // either adds a moment or returns.
    for (;;) {
      double from = kTravelSeconds, to = 0;
      bool found = false;
      // Negative means no note has been passed yet, so the first note is held to the limit for the
      // opening instead of the gap limit.
      double previous = -1;
      for (size_t i : chosen_) {
        const double t = moments_[i].seconds;
        if ((previous < 0 && t > kFillFirstSeconds) || (previous >= 0 && t - previous > kFillGapSeconds)) {
          from = previous < 0 ? kTravelSeconds : previous;
          to = t;
          found = true;
          break;
        }
        previous = t;
      }
      if (!found && previous < 0) {  // an empty band: start it
        from = kTravelSeconds;
        to = kFillFirstSeconds;
        found = true;
      }
      if (!found) return;
      const double span = to - from;
      // Tries the middle three fifths first: for a stretch from 10 s to 20 s that is 12 s to 18 s.
      // Only if nothing fits there is the whole stretch searched.
      size_t pick = Strongest(from + span * 0.2, to - span * 0.2);
      if (pick == moments_.size()) pick = Strongest(from, to);
      if (pick == moments_.size()) return;  // nothing to fill with: the rules check reports it
      Add(pick);
    }
  }

  // Takes away up to `count` of the weakest notes whose going leaves no gap over the limits.
  void RemoveWeakest(size_t count) {
    // A copy of the indices, because the loop erases from chosen_ as it goes. Each note is
    // considered once, weakest first, so fewer than `count` may go when the gaps do not allow
    // more.
    std::vector<size_t> order(chosen_.begin(), chosen_.end());
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return moments_[a].weight < moments_[b].weight; });
    for (size_t i : order) {
      if (count == 0) return;
      auto it = chosen_.find(i);
      const double before = it == chosen_.begin() ? -1.0 : moments_[*std::prev(it)].seconds;
      const auto next = std::next(it);
      if (next == chosen_.end()) continue;  // keep the last note: the song's end stays covered
      const double after = moments_[*next].seconds;
      // Tests the gap that would be left behind. Without a note before it, the next one would
      // become the first and must come early enough for that.
      if (before < 0 ? after > kFillFirstSeconds : after - before > kFillGapSeconds) continue;
      chosen_.erase(it);
      --count;
    }
  }

 private:
  [[nodiscard]] size_t First(double seconds) const {
    // A binary search, valid because moments are in time order.
    return static_cast<size_t>(std::lower_bound(moments_.begin(), moments_.end(), seconds,
                                                [](const Moment& m, double t) { return m.seconds < t; }) - moments_.begin());
  }
  const std::vector<Moment>& moments_;
  int difficulty_;
  ChartSettings settings_;
  // Ordered by index and therefore by time, so neighbours in the set are neighbours in the song.
  std::set<size_t> chosen_;
};

// The smallest count that outgrows `below`. The small subtraction absorbs rounding: with a growth
// of 1.1, 100 notes give 110.00000000000001, which would otherwise round up to 111.
size_t Needed(size_t below) { return static_cast<size_t>(std::ceil(static_cast<double>(below) * kBandGrowth - 1e-9)); }

}  // namespace

// The index is not checked; it must lie in 0 .. kDifficultyCount - 1.
const DifficultyRule& RuleOf(int difficulty) { return kRules[static_cast<size_t>(difficulty)]; }

// Works in float where Arrangement::TickToSeconds works in double. Choosing and checking both take
// note times from here, so a note right at a limit is judged the same way twice; changing the
// arithmetic in one place only would break that. 960 ticks at 500000 microseconds give 1 s.
float GameSeconds(uint64_t tick, uint32_t microsPerQuarter) {
  const float secondsPerTick = static_cast<float>(static_cast<double>(microsPerQuarter) / 1000000.0) / static_cast<float>(kTicksPerQuarter);
  return static_cast<float>(static_cast<double>(tick)) * secondsPerTick;
}

// The gentle start only ever widens the gap, and only up to Easy; a difficulty whose own gap is
// already as wide keeps it.
double Charter::MinGapAt(int difficulty, double seconds, const ChartSettings& settings) {
  const double own = kRules[static_cast<size_t>(difficulty)].minGapSeconds;
  if (!settings.gentleStart || difficulty > kEasy || own >= kGentleGapSeconds) return own;
  if (seconds < kGentleUntilSeconds) return kGentleGapSeconds;
  if (seconds >= kGentleEasedBySeconds) return own;
  // The two returns above leave only times strictly between the ends, so the divisor cannot be
  // zero. Halfway through, the gap is the average of the gentle one and the difficulty's own.
  const double eased = (seconds - kGentleUntilSeconds) / (kGentleEasedBySeconds - kGentleUntilSeconds);
  return kGentleGapSeconds + (own - kGentleGapSeconds) * eased;
}

std::vector<ChartCandidate> Charter::Candidates(const Arrangement& song) {
  std::vector<ChartCandidate> out;
  // Sets the frequency range from half an octave under the lowest key to 2.8 times the highest,
  // which takes in the second harmonic. Key 69 alone gives about 311 to 1232 Hz.
  auto pitched = [](int lowKey, int highKey, ChartCandidate c) {
    c.lowHz = KeyHz(lowKey) / std::sqrt(2.0);
    c.highHz = KeyHz(highKey) * 2.8;
    return c;
  };
  for (const Part& part : song.parts) {
    if (part.notes.empty()) continue;
    auto [lo, hi] = std::minmax_element(part.notes.begin(), part.notes.end(), [](const Note& a, const Note& b) { return a.key < b.key; });
    // At least 1, so a part that stays on one key gets lane 0 instead of a division by zero.
    const double span = std::max(1, hi->key - lo->key);
    switch (part.role) {
      case PartRole::Lead:
      case PartRole::Counter:
        for (const Note& n : part.notes) {
          // Melody outweighs the rest, more so on beats, on half bars and when held. A lead
          // quarter on tick 960 weighs 3 + 1 + 0.5 + 1 = 5.5 and the same counter note 5.2, while
          // a lead eighth on tick 240 weighs 3.5.
          const double w = 3.0 + (n.tick % kTicksPerQuarter == 0 ? 1.0 : 0.0) + (n.tick % (kTicksPerQuarter * 2) == 0 ? 0.5 : 0.0) +
                           std::min(1.0, n.length / static_cast<double>(kTicksPerQuarter)) - (part.role == PartRole::Counter ? 0.3 : 0.0);
          out.push_back(pitched(n.key, n.key, {n.tick, n.length, w, (n.key - lo->key) / span}));
        }
        break;
      case PartRole::Drums:
        for (const Note& n : part.notes) {
          const double beat = n.tick % kTicksPerQuarter == 0 ? 0.5 : 0.0;
          if (n.velocity < 60) continue;  // ghost notes are felt, not thrown
          // Each drum group has a fixed lane and frequency range, except the toms, which spread
          // over the lanes by key: 41 gives 0, 45 gives 0.44 and 50 gives 1. Keys in none of the
          // groups, such as 49, yield no candidate.
          if (n.key == 35 || n.key == 36) out.push_back({n.tick, 0, 2.0 + beat, 0.15, 40, 160});
          else if (n.key >= 37 && n.key <= 40) out.push_back({n.tick, 0, 2.2 + beat, 0.8, 1500, 8000});
          else if (n.key == 41 || n.key == 43 || n.key == 45 || n.key == 47 || n.key == 48 || n.key == 50)
            out.push_back({n.tick, 0, 1.6, (n.key - 41) / 9.0, 60, 500});
          else if (n.key == 42 || n.key == 44 || n.key == 46 || n.key == 51 || n.key == 54 || n.key == 70)
            out.push_back({n.tick, 0, 0.6 + beat, 0.5, 6000, 16000});
        }
        break;
      case PartRole::Bass:
        // Length 0, as for drums and chords, so only melody notes can become held notes.
        for (const Note& n : part.notes) out.push_back(pitched(n.key, n.key, {n.tick, 0, 1.2, 0.3}));
        break;
      case PartRole::Chords: {
        // A chord is one moment (a strum's strings follow its first within a few ticks): its
        // lowest and highest keys bound the band.
        std::vector<std::pair<uint32_t, std::pair<int, int>>> hits;
        for (const Note& n : part.notes) {
          // The window counts from the first note of the hit, not the last: notes on ticks 0, 20
          // and 40 make two hits, the second on 40. Only the latest hit is compared, so the part's
          // notes must be in tick order.
          if (hits.empty() || n.tick > hits.back().first + kStrumTicks) {
            hits.push_back({n.tick, {n.key, n.key}});
          } else {
            hits.back().second.first = std::min<int>(hits.back().second.first, n.key);
            hits.back().second.second = std::max<int>(hits.back().second.second, n.key);
          }
        }
        for (const auto& [tick, keys] : hits) out.push_back(pitched(keys.first, keys.second, {tick, 0, 1.0, 0.6}));
        break;
      }
      case PartRole::Pad:
        break;  // pads swell in: nothing to throw at
    }
  }
  // Stable, so candidates on one tick stay in part order, which settles equal weights in Moments.
  std::stable_sort(out.begin(), out.end(), [](const ChartCandidate& a, const ChartCandidate& b) { return a.tick < b.tick; });
  return out;
}

Chart Charter::Make(const Arrangement& song, const ChartSettings& settings, const std::function<bool(const ChartCandidate&)>& audible) {
  std::vector<ChartCandidate> candidates = Candidates(song);
  // An empty `audible` keeps every candidate.
  if (audible) std::erase_if(candidates, [&](const ChartCandidate& c) { return !audible(c); });
  return Make(song, candidates, settings);
}

Chart Charter::Make(const Arrangement& song, const std::vector<ChartCandidate>& candidates, const ChartSettings& settings) {
  const std::vector<Moment> moments = Moments(candidates, song.microsPerQuarter);
  std::vector<Band> bands;
  for (int d = 0; d < kDifficultyCount; ++d) {
    const DifficultyRule& rule = kRules[static_cast<size_t>(d)];
    Band band(moments, d, settings);
    for (const Section& section : song.sections) {
      const uint32_t first = static_cast<uint32_t>(section.firstBar) * kTicksPerBar;
      const uint32_t end = static_cast<uint32_t>(section.firstBar + section.bars) * kTicksPerBar;
      std::vector<size_t> here;
      for (size_t i = 0; i < moments.size(); ++i) {
        // The end is exclusive, so a note on a section boundary counts for the later section
        // alone.
        if (moments[i].tick >= first && moments[i].tick < end && moments[i].seconds >= kTravelSeconds) here.push_back(i);
      }
      // Time before kTravelSeconds can hold no note, so it earns no budget either.
      const double from = std::max(song.TickToSeconds(first), kTravelSeconds);
      const double seconds = std::max(0.0, song.TickToSeconds(end) - from);
      // The energy indexes a table of four, so it must stay within 0 .. 3.
      const size_t budget = static_cast<size_t>(std::lround(seconds * rule.notesPerSecond[static_cast<size_t>(section.energy)]));
      std::stable_sort(here.begin(), here.end(), [&](size_t a, size_t b) { return moments[a].weight > moments[b].weight; });
      size_t count = 0;
      for (size_t i : here) {
        if (count >= budget) break;
        // A moment that does not fit costs no budget; the next strongest takes its place. The band
        // is shared by all sections, so spacing also holds across their borders.
        if (!band.Fits(i)) continue;
        band.Add(i);
        ++count;
      }
    }
    // May go over the section budgets: keeping balls coming ranks above the density.
    band.FillGaps();
    bands.push_back(std::move(band));
  }
  // Each band outgrows the one below: first every band takes more where it can, then, from the
  // top down, a band below one that could not grow gives up its weakest notes.
  for (size_t d = 1; d < bands.size(); ++d) {
    // Going upward means the band below has already reached its final size for this pass.
    const size_t need = Needed(bands[d - 1].Count());
    while (bands[d].Count() < need) {
      const size_t pick = bands[d].Strongest(0, 1e9);
      if (pick == moments.size()) break;
      bands[d].Add(pick);
    }
  }
  // Going downward lets a cut carry on: once a band is thinned, the next round compares it with
  // the one below it.
  for (size_t d = bands.size() - 1; d > 0; --d) {
    if (bands[d].Count() >= Needed(bands[d - 1].Count())) continue;
    // The largest lower count this band still outgrows. With a growth of 1.1 and 20 notes here, 20
    // / 1.1 rounds down to 18, and 18 needs 20, so 18 may stay.
    size_t allowed = static_cast<size_t>(std::floor(static_cast<double>(bands[d].Count()) / kBandGrowth));
    while (allowed > 0 && Needed(allowed) > bands[d].Count()) --allowed;
    bands[d - 1].RemoveWeakest(bands[d - 1].Count() - std::min(allowed, bands[d - 1].Count()));
  }

  Chart chart;
  for (int d = 0; d < kDifficultyCount; ++d) {
    const int lanes = kBandHigh[static_cast<size_t>(d)] - kBandLow[static_cast<size_t>(d)] + 1;
    const std::set<size_t>& chosen = bands[static_cast<size_t>(d)].Chosen();
    std::vector<ChartNote>& out = chart.bands[static_cast<size_t>(d)];
    for (auto it = chosen.begin(); it != chosen.end(); ++it) {
      const Moment& m = moments[*it];
      auto next = std::next(it);
      // The last note has no successor and gets two quarters of room.
      const uint32_t room = next == chosen.end() ? kTicksPerQuarter * 2 : moments[*next].tick - m.tick;
      // Long melody notes become held notes; a note always ends before the next one starts,
      // so the notes come out of the game's reader in start order.
      uint32_t length = 60;
      // If a note of 960 ticks has its successor 720 ticks later and that room qualifies, it is
      // held for 680.
      if (m.length >= kTicksPerQuarter && room > kHeldNoteTicks + 40) length = std::min(m.length, room - 40);
      // The clamp catches the top end: with 5 lanes, 0.5 gives lane 2, but 1.0 gives 5 and is
      // brought back to 4.
      const int lane = std::clamp(static_cast<int>(m.lane * lanes), 0, lanes - 1);
      out.push_back({m.tick, length, static_cast<uint8_t>(kBandLow[static_cast<size_t>(d)] + lane)});
    }
  }
  return chart;
}

std::vector<uint8_t> Charter::WriteMidi(const Chart& chart, const Arrangement& song, const std::string& title) {
  MidiTrackBuilder tempo;
  tempo.Name(title);
  tempo.Tempo(0, song.microsPerQuarter);
  // MIDI stores the denominator as a power of two, so 4 and 2 mean 4/4.
  tempo.TimeSignature(0, 4, 2);
  MidiTrackBuilder notes;
  notes.Name("Chart");
  // All bands share one track and channel and differ only by key. Ticks start over with each band,
  // so events do not reach the builder in time order.
  for (const auto& band : chart.bands) {
    for (const ChartNote& n : band) {
      notes.NoteOn(n.tick, 0, n.key, 100);
      notes.NoteOff(n.tick + n.length, 0, n.key);
    }
  }
  return WriteMidiFile({tempo.Finish(), notes.Finish()});
}

// Returns one line per broken rule, and an empty list when the chart keeps them all.
std::vector<std::string> Charter::CheckRules(const Chart& chart, const Arrangement& song, const ChartSettings& settings) {
  std::vector<std::string> problems;
  for (int d = 0; d < kDifficultyCount; ++d) {
    const auto& band = chart.bands[static_cast<size_t>(d)];
    const char* name = kDifficultyNames[static_cast<size_t>(d)];
    if (band.empty()) {
      problems.push_back(engine::Concat(name, ": no notes"));
      // The checks below read the first note, so an empty band is done here.
      continue;
    }
    // Compares whole numbers to stay clear of rounding: with a growth of 1.1 the factor is 110,
    // and 11 notes over 10 pass as 1100 against 1100.
    if (d > 0 && band.size() * 100 < chart.bands[static_cast<size_t>(d - 1)].size() * static_cast<size_t>(kBandGrowth * 100 + 0.5))
      problems.push_back(engine::Concat(name, ": ", band.size(), " notes, not 10% more than the ", chart.bands[static_cast<size_t>(d - 1)].size(),
                                        " of ", kDifficultyNames[static_cast<size_t>(d - 1)]));
    const float first = GameSeconds(band.front().tick, song.microsPerQuarter);
    if (first > kLatestFirstNoteSeconds) problems.push_back(engine::Concat(name, ": the first ball lands at ", first, " s"));
    for (size_t i = 0; i < band.size(); ++i) {
      const ChartNote& n = band[i];
      if (n.key < kBandLow[static_cast<size_t>(d)] || n.key > kBandHigh[static_cast<size_t>(d)])
        problems.push_back(engine::Concat(name, ": note ", int(n.key), " outside its band"));
      const float t = GameSeconds(n.tick, song.microsPerQuarter);
      if (t < kTravelSeconds) problems.push_back(engine::Concat(name, ": note at ", t, " s, before the travel time"));
      if (i > 0) {
        const float before = GameSeconds(band[i - 1].tick, song.microsPerQuarter);
        const float gap = t - before;
        // Takes the limit at the earlier note, as Band::Fits does.
        if (gap < MinGapAt(d, before, settings)) problems.push_back(engine::Concat(name, ": notes only ", gap, " s apart at ", t, " s"));
        if (gap > kLongestGapSeconds) problems.push_back(engine::Concat(name, ": no ball for ", gap, " s before ", t, " s"));
        if (band[i - 1].tick + band[i - 1].length > n.tick) problems.push_back(engine::Concat(name, ": overlapping notes at ", t, " s"));
      }
    }
  }
  return problems;
}

}  // namespace songs
