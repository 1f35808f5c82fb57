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
    case 'o': return 46;
    case '-': return 38;  // a ghost stroke on the snare
    default: return 0;
  }
}

bool IsBackbeat(uint8_t key) { return key == 35 || key == 36 || key == 37 || key == 38 || key == 39 || key == 40; }
bool IsTom(uint8_t key) { return key == 41 || key == 43 || key == 45 || key == 47 || key == 48 || key == 50; }

// One voice of the song's kit: its key and its verse and chorus patterns, with the drawn
// steps kept open so variation bars can draw them again.
struct SongVoice {
  uint8_t key;
  std::string verse, chorus;  // as the style wrote them
  std::string verseDrawn, chorusDrawn;
  int minEnergy, maxEnergy;
};

// A fill of the song's own: from a random step in the bar's second half, a run of the style's
// fill sounds that rises towards the downbeat.
std::string OwnFill(Rng& rng, const std::string& sounds) {
  std::string fill(16, '.');
  const int from = rng.Choose(std::vector<int>{8, 10, 12});
  char sound = sounds.empty() ? 's' : sounds[0];
  for (int step = from; step < 16; ++step) {
    if (step > from && rng.Chance(0.25)) continue;
    if (rng.Chance(0.4)) sound = sounds[static_cast<size_t>(rng.Int(0, static_cast<int>(sounds.size()) - 1))];
    fill[static_cast<size_t>(step)] = sound;
  }
  return fill;
}

// The step pattern of a voice in a bar: repeating 16- or 32-step patterns.
char StepOf(const std::string& pattern, int bar, int step) {
  const size_t bars = std::max<size_t>(1, pattern.size() / 16);
  return pattern[(static_cast<size_t>(bar) % bars) * 16 + static_cast<size_t>(step)];
}

}  // namespace

Part DrumWriter::Write(const SongPlan& plan, Rng rng) {
  const Style& style = *plan.style;
  const DrumStyle& drums = style.drums;
  Part part{.name = "Drums", .role = PartRole::Drums, .channel = kDrumChannel,
            .program = drums.kits.empty() ? uint8_t{0} : rng.Choose(drums.kits), .volume = style.drumVolume, .pan = 64};

  std::vector<SongVoice> voices;
  for (size_t v = 0; v < drums.voices.size(); ++v) {
    const DrumVoice& voice = drums.voices[v];
    // The first voice (the kick) always plays; the others join as the style allows.
    if (v > 0 && !rng.Chance(voice.chance)) continue;
    SongVoice sv{rng.Choose(voice.keys), rng.Choose(voice.patterns), "", "", "", voice.minEnergy, voice.maxEnergy};
    sv.chorus = rng.Chance(0.5) ? sv.verse : rng.Choose(voice.patterns);
    // The song's own version of the style's patterns.
    sv.verse = MutateSteps(sv.verse, rng, rng.Int(1, 3));
    sv.chorus = MutateSteps(sv.chorus, rng, rng.Int(1, 3));
    sv.verseDrawn = DrawSteps(sv.verse, rng);
    sv.chorusDrawn = DrawSteps(sv.chorus, rng);
    voices.push_back(std::move(sv));
  }
  std::vector<std::string> fills;
  for (int i = 0; i < 2 && !drums.fills.empty(); ++i) fills.push_back(rng.Choose(drums.fills));
  fills.push_back(OwnFill(rng, drums.fillSounds));
  int fillTurn = 0;

  // Cymbals and hand percussion sit under the kick, snare and toms, as a drummer plays them.
  auto hit = [&](int bar, int step, uint8_t key, int velocity) {
    if (!IsBackbeat(key) && !IsTom(key) && key != 49) velocity -= 12;
    part.notes.push_back({plan.StepTick(bar, step), kTicksPerStep, key, Humanize(velocity, 7, rng.Next())});
  };
  for (int bar = 0; bar < plan.bars; ++bar) {
    const Section& section = plan.SectionOf(bar);
    const int inSection = bar - section.firstBar;
    if (bar == plan.bars - 1) {
      hit(bar, 0, 36, 118);
      hit(bar, 0, 49, 110);
      continue;
    }
    if (section.kind == SectionKind::Breakdown) {
      // The beat drops out: the song's cymbals and percussion carry the pulse, quietly, and
      // the last two bars build a snare roll into the drop.
      if (inSection >= section.bars - 2) {
        const bool last = inSection == section.bars - 1;
        for (int step = 0; step < 16; step += last ? 1 : 2) hit(bar, step, 38, 60 + step * 3 + (last ? 16 : 0));
        continue;
      }
      for (const SongVoice& voice : voices) {
        if (IsBackbeat(voice.key)) continue;
        for (int step = 0; step < 16; ++step) {
          const int v = BaseVelocity(StepOf(voice.verseDrawn, bar, step));
          if (v > 0) hit(bar, step, voice.key, v - 24);
        }
      }
      continue;
    }
    // The intro builds: its second half already plays the verse groove.
    const bool buildUp = section.kind == SectionKind::Intro && inSection >= section.bars / 2;
    const int energy = buildUp ? std::max(section.energy, 2) : section.energy;
    const int lift = energy == 3 ? 6 : energy == 1 ? -10 : 0;
    const bool chorusGroove = section.kind == SectionKind::Chorus || section.kind == SectionKind::Solo || section.kind == SectionKind::Outro;
    const bool halfTime = section.kind == SectionKind::Bridge && drums.halfTimeBridge;
    // A fill leads into every new section; a shorter one ends every eight-bar phrase.
    const bool sectionFill = plan.IsLastBarOfSection(bar) && bar + 1 < plan.bars - 1 && energy >= 2 && !fills.empty();
    const bool phraseFill = !sectionFill && inSection % 8 == 7 && energy >= 2 && !fills.empty();
    std::string fill;
    if (sectionFill || phraseFill) {
      fill = fills[static_cast<size_t>(fillTurn++ % static_cast<int>(fills.size()))];
      if (phraseFill) std::fill(fill.begin(), fill.begin() + 12, '.');
    }
    int fillStart = 16;
    for (int s = 0; s < static_cast<int>(fill.size()); ++s) {
      if (fill[static_cast<size_t>(s)] != '.') {
        fillStart = s;
        break;
      }
    }
    // Every fourth bar draws its open steps again: the groove varies as a drummer's does.
    const bool variationBar = inSection % 4 == 3;
    if (bar == section.firstBar && section.energy >= 2 && bar > 0) hit(bar, 0, 49, 108);
    for (const SongVoice& voice : voices) {
      if (energy < voice.minEnergy || energy > voice.maxEnergy) continue;
      const std::string& written = chorusGroove ? voice.chorus : voice.verse;
      const std::string pattern = variationBar ? DrawSteps(written, rng) : (chorusGroove ? voice.chorusDrawn : voice.verseDrawn);
      for (int step = 0; step < 16; ++step) {
        char c = StepOf(pattern, bar, step);
        if (halfTime) {
          // Half time: the kick on one, the snare on three, the cymbals on the quarters.
          if (voice.key == 36 || voice.key == 35) c = step == 0 ? 'x' : step == 10 ? StepOf(pattern, bar, 10) : '.';
          else if (IsBackbeat(voice.key)) c = step == 8 ? 'x' : '.';
          else if (step % 4 != 0) c = '.';
        }
        const int v = BaseVelocity(c);
        if (v == 0) continue;
        if (step >= fillStart && IsBackbeat(voice.key)) continue;
        hit(bar, step, voice.key, v + lift);
      }
    }
    for (int step = fillStart; step < 16; ++step) {
      const uint8_t key = FillKey(fill[static_cast<size_t>(step)]);
      // Fills grow louder towards the downbeat they lead into.
      if (key != 0) hit(bar, step, key, fill[static_cast<size_t>(step)] == '-' ? 50 : 80 + (step - fillStart) * 3 + lift);
    }
  }
  std::stable_sort(part.notes.begin(), part.notes.end(), [](const Note& a, const Note& b) { return a.tick < b.tick; });
  return part;
}

}  // namespace songs
