#include "tools/songs/FormPlanner.h"

#include <cmath>
#include <cstdlib>

namespace songs {
namespace {

int EnergyOf(SectionKind kind) {
  switch (kind) {
    case SectionKind::Intro: return 1;
    case SectionKind::Verse: return 2;
    case SectionKind::Chorus: return 3;
    case SectionKind::Bridge: return 1;
    case SectionKind::Outro: return 2;
  }
  return 2;
}

SectionKind KindOf(const std::string& name) {
  if (name == "intro") return SectionKind::Intro;
  if (name == "chorus") return SectionKind::Chorus;
  if (name == "bridge") return SectionKind::Bridge;
  if (name == "outro") return SectionKind::Outro;
  return SectionKind::Verse;
}

using Form = std::vector<std::pair<SectionKind, int>>;

// Every standard form: intro, one to four verse-chorus pairs (verses and choruses of 8 or 16
// bars), a bridge before the last chorus when there are two pairs or more, and an outro.
std::vector<Form> CandidateForms() {
  std::vector<Form> forms;
  for (int intro : {4, 8})
    for (int outro : {4, 8})
      for (int pairs = 1; pairs <= 4; ++pairs)
        for (int verse : {8, 16})
          for (int chorus : {8, 16}) {
            Form f{{SectionKind::Intro, intro}};
            for (int p = 0; p < pairs; ++p) {
              f.push_back({SectionKind::Verse, p == pairs - 1 && pairs > 2 ? 8 : verse});
              f.push_back({SectionKind::Chorus, chorus});
            }
            if (pairs >= 2) {
              f.insert(f.end() - 1, {SectionKind::Bridge, 8});
            }
            if (pairs >= 2) f.push_back({SectionKind::Chorus, 8});
            f.push_back({SectionKind::Outro, outro});
            forms.push_back(f);
          }
  return forms;
}

int Bars(const Form& f) {
  int total = 0;
  for (const auto& [kind, bars] : f) total += bars;
  return total;
}

}  // namespace

void FormPlanner::Plan(const SongDescription& song, Rng& rng, SongPlan& plan) {
  Form form;
  if (!song.form.empty()) {
    for (const auto& [name, bars] : song.form) form.push_back({KindOf(name), bars});
  } else {
    // The song rings out for about two seconds after its last bar.
    double target = (song.lengthSeconds - 2.0) * song.bpm / 240.0;
    std::vector<Form> forms = CandidateForms();
    double best = 1e9;
    std::vector<size_t> ties;
    for (size_t i = 0; i < forms.size(); ++i) {
      double d = std::abs(Bars(forms[i]) - target);
      if (d < best - 1e-9) {
        best = d;
        ties = {i};
      } else if (std::abs(d - best) < 1e-9) {
        ties.push_back(i);
      }
    }
    form = forms[ties[static_cast<size_t>(rng.Int(0, static_cast<int>(ties.size()) - 1))]];
  }

  const Style& style = *plan.style;
  const auto& loops = style.progressions;
  const std::vector<int>& verseLoop = loops[static_cast<size_t>(rng.Int(0, static_cast<int>(loops.size()) - 1))];
  std::vector<int> chorusLoop = loops[static_cast<size_t>(rng.Int(0, static_cast<int>(loops.size()) - 1))];
  if (chorusLoop == verseLoop && loops.size() > 1) {
    for (const auto& l : loops) {
      if (l != verseLoop) {
        chorusLoop = l;
        break;
      }
    }
  }
  const auto& bridges = style.bridgeProgressions;
  const std::vector<int>& bridgeLoop = bridges[static_cast<size_t>(rng.Int(0, static_cast<int>(bridges.size()) - 1))];

  plan.sections.clear();
  plan.chordOfBar.clear();
  int bar = 0;
  for (const auto& [kind, bars] : form) {
    plan.sections.push_back({kind, bar, bars, EnergyOf(kind)});
    const std::vector<int>& loop = kind == SectionKind::Chorus ? chorusLoop
                                   : kind == SectionKind::Bridge ? bridgeLoop
                                   : kind == SectionKind::Outro ? chorusLoop
                                                                : verseLoop;
    for (int b = 0; b < bars; ++b) plan.chordOfBar.push_back(loop[static_cast<size_t>(b % loop.size())]);
    bar += bars;
  }
  plan.bars = bar;
  // The outro settles on the tonic.
  if (!plan.chordOfBar.empty()) plan.chordOfBar.back() = 0;
}

uint8_t Humanize(int velocity, int spread, uint64_t draw) {
  int offset = spread > 0 ? static_cast<int>(draw % static_cast<uint64_t>(2 * spread + 1)) - spread : 0;
  int v = velocity + offset;
  return static_cast<uint8_t>(v < 1 ? 1 : v > 127 ? 127 : v);
}

}  // namespace songs
