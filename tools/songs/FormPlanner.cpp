/*
 * Builds the plan the part writers work from, in three passes: pick the list of sections, lay a
 * chord loop under each one, then adjust the ending and the key. The form is either the
 * description's own or a random pick among the style's forms of about the right length. Four chord
 * loops are drawn once per song and shared by its sections, so a returning section brings its
 * harmony back. Every choice draws from the same generator in sequence, so adding, dropping or
 * moving a draw changes everything chosen after it.
 */
#include "tools/songs/FormPlanner.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace songs {
namespace {

// Runs from 1 to 3 and steers the writers: the drums add fills from 2 up, and a harmony layer
// plays only where the energy lies in its own range.
int EnergyOf(SectionKind kind) {
  switch (kind) {
    case SectionKind::Intro: return 1;
    case SectionKind::Verse: return 2;
    case SectionKind::PreChorus: return 2;
    case SectionKind::Chorus: return 3;
    case SectionKind::Bridge: return 2;
    case SectionKind::Breakdown: return 1;
    case SectionKind::Solo: return 3;
    case SectionKind::Outro: return 2;
  }
  return 2;
}

// Names must match exactly, in lower case; an unknown one counts as a verse.
SectionKind KindOfName(const std::string& name) {
  static const std::map<std::string, SectionKind> kNames{
      {"intro", SectionKind::Intro},   {"verse", SectionKind::Verse},         {"prechorus", SectionKind::PreChorus},
      {"chorus", SectionKind::Chorus}, {"bridge", SectionKind::Bridge},       {"breakdown", SectionKind::Breakdown},
      {"solo", SectionKind::Solo},     {"outro", SectionKind::Outro}};
  auto it = kNames.find(name);
  return it == kNames.end() ? SectionKind::Verse : it->second;
}

// Verses have no case of their own: any letter not listed here becomes one.
SectionKind KindOfLetter(char c) {
  switch (c) {
    case 'I': return SectionKind::Intro;
    case 'P': return SectionKind::PreChorus;
    case 'C': return SectionKind::Chorus;
    case 'B': return SectionKind::Bridge;
    case 'D': return SectionKind::Breakdown;
    case 'S': return SectionKind::Solo;
    case 'O': return SectionKind::Outro;
    default: return SectionKind::Verse;
  }
}

using Form = std::vector<std::pair<SectionKind, int>>;

int Bars(const Form& f) {
  int total = 0;
  for (const auto& [kind, bars] : f) total += bars;
  return total;
}

// Every way the style's orders and section lengths make a song. A third verse is shortened,
// as songs do once the listener knows the tune.
std::vector<Form> CandidateForms(const FormStyle& style) {
  // Each style list needs at least one entry, or no form comes out at all. An order without a
  // bridge, breakdown or solo gives the same form once per middle length, which makes it likelier
  // to be drawn later.
  std::vector<Form> forms;
  for (const std::string& order : style.orders)
    for (int intro : style.introBars)
      for (int verse : style.verseBars)
        for (int chorus : style.chorusBars)
          for (int middle : style.middleBars)
            for (int outro : style.outroBars) {
              Form f;
              int verses = 0;
              for (char c : order) {
                const SectionKind kind = KindOfLetter(c);
                // Bridges, breakdowns and solos keep this length; the other kinds replace it
                // below.
                int bars = middle;
                switch (kind) {
                  case SectionKind::Intro: bars = intro; break;
                  // Counts the verses of this form as it goes: the third and later ones get 8 bars
                  // whatever length the style gave.
                  case SectionKind::Verse: bars = ++verses >= 3 ? 8 : verse; break;
                  case SectionKind::PreChorus: bars = 4; break;
                  case SectionKind::Chorus: bars = chorus; break;
                  case SectionKind::Outro: bars = outro; break;
                  default: break;
                }
                f.push_back({kind, bars});
              }
              forms.push_back(std::move(f));
            }
  return forms;
}

// A progression as written in a style ("0 4 5 3/4"): two chord degrees per bar.
std::vector<int> ParseProgression(const std::string& text) {
  // "0 4 5 3/4" becomes 0 0 4 4 5 5 3 4: a bar without a slash repeats its degree in both halves.
  std::vector<int> halves;
  std::istringstream in(text);
  std::string bar;
  while (in >> bar) {
    const size_t slash = bar.find('/');
    const int first = std::atoi(bar.substr(0, slash).c_str());
    const int second = slash == std::string::npos ? first : std::atoi(bar.substr(slash + 1).c_str());
    halves.push_back(first);
    halves.push_back(second);
  }
  // A loop must never be empty, since Plan takes a remainder by its size; blank text becomes one
  // bar on degree 0.
  if (halves.empty()) halves = {0, 0};
  return halves;
}

// A loop of chords with the song's colours, drawn once so that every pass of the loop sounds
// the same.
struct Loop {
  std::vector<ChordSlot> halves;
};

Loop MakeLoop(const std::string& text, Rng& rng, double seventh, double colour) {
  Loop loop;
  for (int degree : ParseProgression(text)) {
    ChordSlot slot{degree, ChordColour::Triad};
    // This also holds across a bar line, so "0 0" keeps one colour for all four halves and draws
    // nothing for the last three.
    if (!loop.halves.empty() && loop.halves.back().degree == degree) {
      // The seventh is tried only after the colour has failed: with chances of 0.2 for a colour
      // and 0.5 for a seventh, a new chord gets a seventh 0.8 * 0.5 = 40% of the time.
      slot = loop.halves.back();  // the second half of a bar holding its chord
    } else if (rng.Chance(colour)) {
      const ChordColour colours[] = {ChordColour::Sus2, ChordColour::Sus4, ChordColour::Add9};
      slot.colour = colours[rng.Int(0, 2)];
    } else if (rng.Chance(seventh)) {
      slot.colour = ChordColour::Seventh;
    }
    loop.halves.push_back(slot);
  }
  return loop;
}

// Gives up after eight repeats, so a pool holding nothing but `avoid` still returns; the result
// can therefore equal `avoid`.
std::string ChooseOther(Rng& rng, const std::vector<std::string>& pool, const std::string& avoid) {
  for (int tries = 0; tries < 8; ++tries) {
    const std::string& pick = rng.Choose(pool);
    if (pick != avoid) return pick;
  }
  return rng.Choose(pool);
}

}  // namespace

void FormPlanner::Plan(const SongDescription& song, Rng& rng, SongPlan& plan) {
  const Style& style = *plan.style;
  plan.swing = rng.Choose(style.swings);
  Form form;
  if (!song.form.empty()) {
    // Hand-set bar counts are taken as they are; the length asked for plays no part.
    for (const auto& [name, bars] : song.form) form.push_back({KindOfName(name), bars});
  } else {
    // The song rings out for about two seconds after its last bar. Of the forms that come
    // within four bars of the length asked for (or the best fit when none does), the seed
    // picks one.
    const double target = (song.lengthSeconds - 2.0) * song.bpm / 240.0;
    const std::vector<Form> forms = CandidateForms(style.form);
    // A bar of four beats lasts 240 / bpm seconds, so 122 s at 120 bpm aims at 60 bars and forms
    // of 56 to 64 bars qualify. If the closest form were 7 bars off, only forms equally close
    // would.
    double best = 1e9;
    for (const Form& f : forms) best = std::min(best, std::abs(Bars(f) - target));
    std::vector<const Form*> near;
    for (const Form& f : forms) {
      if (std::abs(Bars(f) - target) <= std::max(best, 4.0) + 1e-9) near.push_back(&f);
    }
    form = *near[static_cast<size_t>(rng.Int(0, static_cast<int>(near.size()) - 1))];
  }

  const HarmonyStyle& h = style.harmony;
  const std::string verseText = rng.Choose(h.verse);
  const std::string chorusText = ChooseOther(rng, h.chorus, verseText);
  const std::string bridgeText = rng.Choose(h.bridge);
  const std::string liftText = ChooseOther(rng, h.bridge, bridgeText);
  const Loop verse = MakeLoop(verseText, rng, h.seventhChance, h.colourChance);
  const Loop chorus = MakeLoop(chorusText, rng, h.seventhChance, h.colourChance);
  const Loop bridge = MakeLoop(bridgeText, rng, h.seventhChance, h.colourChance);
  const Loop lift = MakeLoop(liftText, rng, h.seventhChance, h.colourChance);
  // Drawn once for the whole song, whether or not the form has such a section, so that all its
  // solos, for example, share one loop.
  const bool introOnChorus = rng.Chance(0.6);
  const bool breakdownOnChorus = rng.Chance(0.6);
  const bool soloOnChorus = rng.Chance(0.5);

  plan.sections.clear();
  plan.chords.clear();
  int bar = 0;
  for (const auto& [kind, bars] : form) {
    plan.sections.push_back({kind, bar, bars, EnergyOf(kind)});
    const Loop* loop = &verse;
    switch (kind) {
      case SectionKind::Intro: loop = introOnChorus ? &chorus : &verse; break;
      case SectionKind::PreChorus: loop = &lift; break;
      case SectionKind::Chorus:
      case SectionKind::Outro: loop = &chorus; break;
      case SectionKind::Bridge: loop = &bridge; break;
      case SectionKind::Breakdown: loop = breakdownOnChorus ? &chorus : &verse; break;
      case SectionKind::Solo: loop = soloOnChorus ? &chorus : &verse; break;
      case SectionKind::Verse: break;
    }
    // Each section starts its loop from the top: an 8-half loop under a 6-bar section plays once
    // in full and then its first 4 halves. This leaves exactly two slots per bar.
    for (int b = 0; b < bars * 2; ++b) plan.chords.push_back(loop->halves[static_cast<size_t>(b) % loop->halves.size()]);
    bar += bars;
  }
  plan.bars = bar;
  // The outro settles on the tonic.
  if (!plan.chords.empty()) plan.chords.back() = plan.chords[plan.chords.size() - 2] = ChordSlot{0, ChordColour::Triad};

  // A key change lifts the last chorus (and what follows it) when a chorus or a bridge has
  // come before it.
  plan.shiftOfBar.assign(static_cast<size_t>(plan.bars), 0);
  if (rng.Chance(style.form.keyChangeChance)) {
    // Searches backwards for the last chorus and stops there even if what precedes it does not
    // qualify; an earlier chorus is never raised instead. A solo before it counts as well. In
    // verse, chorus, bridge, chorus, outro, the shift runs from the second chorus to the end of
    // the outro. Section 0 is left out because it has no predecessor.
    for (size_t i = plan.sections.size(); i-- > 1;) {
      const Section& s = plan.sections[i];
      if (s.kind != SectionKind::Chorus) continue;
      const SectionKind before = plan.sections[i - 1].kind;
      if (before == SectionKind::Chorus || before == SectionKind::Bridge || before == SectionKind::Solo) {
        const int step = rng.Chance(0.5) ? 1 : 2;
        for (int b = s.firstBar; b < plan.bars; ++b) plan.shiftOfBar[static_cast<size_t>(b)] = step;
      }
      break;
    }
  }
}

}  // namespace songs
