#include "tools/songs/Charter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "tools/songs/MidiWriter.h"

namespace songs {
namespace {

struct Candidate {
  uint32_t tick;
  uint32_t length;  // of the melody note, 0 for drums
  double weight;
  double lane;      // 0..1 across the band
};

const std::array<DifficultyRule, kDifficultyCount> kRules{{
    {0.50, {0.4, 0.55, 0.8, 1.0}},   // SuperEasy
    {0.25, {0.6, 0.9, 1.4, 1.9}},    // Easy
    {0.18, {0.9, 1.3, 2.0, 2.7}},    // Normal
    {0.14, {1.2, 1.8, 2.7, 3.6}},    // Advanced
    {0.10, {1.6, 2.4, 3.6, 4.8}},    // SuperHard
}};

std::vector<Candidate> Candidates(const Arrangement& song) {
  std::map<uint32_t, Candidate> byTick;
  auto add = [&](uint32_t tick, uint32_t length, double weight, double lane) {
    auto [it, inserted] = byTick.try_emplace(tick, Candidate{tick, length, weight, lane});
    if (!inserted) {
      // Where melody and drums meet, the note is stronger; the melody keeps its lane.
      Candidate& c = it->second;
      if (weight > c.weight) {
        c.lane = lane;
        c.length = std::max(c.length, length);
      }
      c.weight = std::max(c.weight, weight) + 0.5;
    }
  };
  for (const Part& part : song.parts) {
    if (part.role == PartRole::Lead || part.role == PartRole::Counter) {
      if (part.notes.empty()) continue;
      auto [lo, hi] = std::minmax_element(part.notes.begin(), part.notes.end(),
                                          [](const Note& a, const Note& b) { return a.key < b.key; });
      double span = std::max(1, hi->key - lo->key);
      for (const Note& n : part.notes) {
        double w = 3.0 + (n.tick % kTicksPerQuarter == 0 ? 1.0 : 0.0) + (n.tick % (kTicksPerQuarter * 2) == 0 ? 0.5 : 0.0) +
                   std::min(1.0, n.length / static_cast<double>(kTicksPerQuarter));
        add(n.tick, n.length, w, (n.key - lo->key) / span);
      }
    } else if (part.role == PartRole::Drums) {
      for (const Note& n : part.notes) {
        bool onBeat = n.tick % kTicksPerQuarter == 0;
        if (n.key == 36) add(n.tick, 0, 2.0 + (onBeat ? 0.5 : 0.0), 0.15);
        else if ((n.key == 38 || n.key == 39 || n.key == 37) && n.velocity >= 70) add(n.tick, 0, 2.2 + (onBeat ? 0.5 : 0.0), 0.8);
      }
    }
  }
  std::vector<Candidate> out;
  for (auto& [tick, c] : byTick) out.push_back(c);
  return out;
}

}  // namespace

const DifficultyRule& RuleOf(int difficulty) { return kRules[static_cast<size_t>(difficulty)]; }

float GameSeconds(uint64_t tick, uint32_t microsPerQuarter) {
  const float secondsPerTick = static_cast<float>(static_cast<double>(microsPerQuarter) / 1000000.0) / static_cast<float>(kTicksPerQuarter);
  return static_cast<float>(static_cast<double>(tick)) * secondsPerTick;
}

Chart Charter::Make(const Arrangement& song) {
  const std::vector<Candidate> all = Candidates(song);
  Chart chart;
  for (int d = 0; d < kDifficultyCount; ++d) {
    const DifficultyRule& rule = kRules[static_cast<size_t>(d)];
    std::set<uint32_t> taken;
    auto fits = [&](uint32_t tick) {
      float t = GameSeconds(tick, song.microsPerQuarter);
      auto next = taken.lower_bound(tick);
      if (next != taken.end() && GameSeconds(*next, song.microsPerQuarter) - t < rule.minGapSeconds) return false;
      if (next != taken.begin() && t - GameSeconds(*std::prev(next), song.microsPerQuarter) < rule.minGapSeconds) return false;
      return true;
    };
    std::map<uint32_t, const Candidate*> chosen;
    for (const Section& section : song.sections) {
      uint32_t first = static_cast<uint32_t>(section.firstBar) * kTicksPerBar;
      uint32_t end = static_cast<uint32_t>(section.firstBar + section.bars) * kTicksPerBar;
      std::vector<const Candidate*> here;
      for (const Candidate& c : all) {
        if (c.tick >= first && c.tick < end && GameSeconds(c.tick, song.microsPerQuarter) >= kTravelSeconds) here.push_back(&c);
      }
      double from = std::max(song.TickToSeconds(first), kTravelSeconds);
      double seconds = std::max(0.0, song.TickToSeconds(end) - from);
      size_t budget = static_cast<size_t>(std::lround(seconds * rule.notesPerSecond[static_cast<size_t>(section.energy)]));
      std::stable_sort(here.begin(), here.end(), [](const Candidate* a, const Candidate* b) { return a->weight > b->weight; });
      size_t count = 0;
      for (const Candidate* c : here) {
        if (count >= budget) break;
        if (!fits(c->tick)) continue;
        taken.insert(c->tick);
        chosen[c->tick] = c;
        ++count;
      }
    }
    const int lanes = kBandHigh[static_cast<size_t>(d)] - kBandLow[static_cast<size_t>(d)] + 1;
    std::vector<ChartNote>& band = chart.bands[static_cast<size_t>(d)];
    for (auto it = chosen.begin(); it != chosen.end(); ++it) {
      const Candidate& c = *it->second;
      auto next = std::next(it);
      uint32_t room = next == chosen.end() ? kTicksPerQuarter * 2 : next->first - c.tick;
      // Long melody notes become held notes; a note always ends before the next one starts,
      // so the notes come out of the game's reader in start order.
      uint32_t length = 60;
      if (c.length >= kTicksPerQuarter && room > kHeldNoteTicks + 40) length = std::min(c.length, room - 40);
      int lane = std::clamp(static_cast<int>(c.lane * lanes), 0, lanes - 1);
      band.push_back({c.tick, length, static_cast<uint8_t>(kBandLow[static_cast<size_t>(d)] + lane)});
    }
  }
  return chart;
}

std::vector<uint8_t> Charter::WriteMidi(const Chart& chart, const Arrangement& song, const std::string& title) {
  MidiTrackBuilder tempo;
  tempo.Name(title);
  tempo.Tempo(0, song.microsPerQuarter);
  tempo.TimeSignature(0, 4, 2);
  MidiTrackBuilder notes;
  notes.Name("Chart");
  for (const auto& band : chart.bands) {
    for (const ChartNote& n : band) {
      notes.NoteOn(n.tick, 0, n.key, 100);
      notes.NoteOff(n.tick + n.length, 0, n.key);
    }
  }
  return WriteMidiFile({tempo.Finish(), notes.Finish()});
}

std::vector<std::string> Charter::CheckRules(const Chart& chart, const Arrangement& song) {
  std::vector<std::string> problems;
  for (int d = 0; d < kDifficultyCount; ++d) {
    const auto& band = chart.bands[static_cast<size_t>(d)];
    const char* name = kDifficultyNames[static_cast<size_t>(d)];
    if (band.empty()) problems.push_back(engine::Concat(name, ": no notes"));
    for (size_t i = 0; i < band.size(); ++i) {
      const ChartNote& n = band[i];
      if (n.key < kBandLow[static_cast<size_t>(d)] || n.key > kBandHigh[static_cast<size_t>(d)])
        problems.push_back(engine::Concat(name, ": note ", int(n.key), " outside its band"));
      float t = GameSeconds(n.tick, song.microsPerQuarter);
      if (t < kTravelSeconds) problems.push_back(engine::Concat(name, ": note at ", t, " s, before the travel time"));
      if (i > 0) {
        float gap = t - GameSeconds(band[i - 1].tick, song.microsPerQuarter);
        if (gap < RuleOf(d).minGapSeconds) problems.push_back(engine::Concat(name, ": notes only ", gap, " s apart at ", t, " s"));
        if (band[i - 1].tick + band[i - 1].length > n.tick) problems.push_back(engine::Concat(name, ": overlapping notes at ", t, " s"));
      }
    }
  }
  return problems;
}

}  // namespace songs
