#include "tools/songs/Composer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "tools/songs/FormPlanner.h"
#include "tools/songs/PartWriters.h"

namespace songs {

std::optional<Arrangement> Composer::Compose(const SongDescription& song, std::string& error) {
  const Style* style = FindStyle(song.style);
  if (!style) {
    error = engine::Concat("unknown style \"", song.style, "\"");
    return std::nullopt;
  }
  Rng rng(song.seed * 0x2545F4914F6CDD1Dull + static_cast<uint64_t>(song.index));
  SongPlan plan;
  plan.style = style;
  plan.key = song.key;
  plan.bpm = song.bpm;
  Rng formRng = rng.Fork(10);
  FormPlanner::Plan(song, formRng, plan);

  Arrangement a;
  a.microsPerQuarter = static_cast<uint32_t>(std::lround(60e6 / song.bpm));
  a.bars = plan.bars;
  a.sections = plan.sections;

  a.parts.push_back(DrumWriter::Write(plan, rng.Fork(20)));
  a.parts.push_back(BassWriter::Write(plan, rng.Fork(30), song.bassProgram));
  uint8_t channel = 1;
  for (Part& p : HarmonyWriter::Write(plan, rng.Fork(40), song.chordProgram, channel)) {
    channel = static_cast<uint8_t>(p.channel + 1);
    a.parts.push_back(std::move(p));
  }
  if (channel == kDrumChannel) ++channel;
  const uint8_t leadChannel = channel++;
  if (channel == kDrumChannel) ++channel;
  const uint8_t counterChannel = channel;
  MelodyWriter::Result melody = MelodyWriter::Write(plan, rng.Fork(50), song.leadProgram, leadChannel, counterChannel);
  a.parts.push_back(std::move(melody.lead));
  if (!melody.counter.notes.empty()) a.parts.push_back(std::move(melody.counter));

  // Parts stand in the stereo field on purpose: rhythm and bass in the middle, the chord
  // parts spread to the sides the style gave them, the counter opposite the main chords.
  // The reverb send each part's MIDI track carries is its role's send in the mix.
  int chordSide = 64;
  for (Part& p : a.parts) {
    if (p.role == PartRole::Chords && chordSide == 64) chordSide = p.pan;
    if (p.role == PartRole::Counter) p.pan = static_cast<uint8_t>(std::clamp(128 - chordSide, 40, 88));
    const double send = style->mix.sends[static_cast<size_t>(MixRoleOf(p.role))];
    p.reverb = static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(send * 300)), 0, 127));
  }
  return a;
}

}  // namespace songs
