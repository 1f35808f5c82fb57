// Chiptune: square and pulse voices on quick arpeggios and octave basses over a simple beat,
// short sections and a bright, bouncy lead.
#include "tools/songs/Style.h"

namespace songs {

// Assembles the data for a fast arpeggio style into a Style and hands it back by value. Each
// statement writes its own field and reads none of the others, so the order of assignments carries
// no meaning. The bar lists are short on purpose of range: 4 or 8 for the intro and just 8 for
// verse and chorus.
Style ChiptuneStyle() {
  Style s;
  s.name = "chiptune";
  // The repeat is part of the data: 0 fills two of the three places, and dropping one would raise
  // the share of 16 from a third to a half.
  s.swings = {0, 0, 16};
  s.drums.kits = {24, 25, 0};
  s.drums.voices = {
      {{36}, {"x...x...x...x...", "x.......x.x.....", "x..x..x.x.......", "x...x...x..2x...", "x.x...x.x.x...x."}, 1},
      {{38, 40}, {"....x.......x...", "....x.......x.2.", "....x..3....x..."}, 2},
      {{42}, {"o.o.o.o.o.o.o.o.", "oooooooooooooooo", "o.o.o.o.o.o.o3o.", "o.oo.oo.o.oo.oo."}, 2},
      {{70, 54}, {"-o-o-o-o-o-o-o-o", "..o...o...o...o."}, 3, 3, 0.3},
  };
  // The leading dots set where a fill starts. Counted from 0, the first marks fall on slots 8, 12,
  // 8, 4 and 10.
  s.drums.fills = {"........ssssssss", "............ssss", "........s.s.ssss", "....s.s.s.s.ssss", "..........hhmmll"};
  s.drums.fillSounds = "shml";
  s.bass.programs = {38, 80, 81, 87, 39};
  s.bass.verse = {"R.O.R.O.R.O.R.O.", "R.R.O.R.R.R.O.R.", "RROORROORROORROO", "R...R.O.R...R.O.", "R.O.R.O.5.O.R.O."};
  s.bass.chorus = {"R.O.R.O.5.O.R.Ob", "ROROROR5ROROROR5", "R.O.5.O.R.O.5.Ob", "RRO.RRO.RRO.RRO5"};
  s.bass.variation = 0.2;
  s.bass.approach = 0.4;
  s.harmony.comps = {
      {HarmonyKind::Arp, {80, 81, 82, 83}, {"oooooooooooooooo", "o.o.o.o.o.o.o.o.", "oo.ooo.ooo.ooo.o", "ooo.ooo.ooo.ooo."}, 1, 3, 64, 70, 66, 70, 66},
      {HarmonyKind::Block, {80, 84, 81}, {"x..x..x.x..x..x.", "..x...x...x...x.", "x.x...x.x.x...x.", "x..x..3.x..x..3."}, 1, 3, 62, 68, 66, 58, 68},
  };
  s.harmony.extras = {
      {HarmonyKind::Arp, {82, 98, 10, 8}, {"o.o.o.o.o.o.o.o.", "o...o...o...o..."}, 3, 3, 72, 78, 56, 84, 62, 0.4},
  };
  s.harmony.seventhChance = 0.1;
  s.harmony.colourChance = 0.2;
  s.harmony.verse = {"0 4 5 3", "0 3 4 4", "5 3 4 0", "0 5 3 4", "0 2 3 4", "0 6 5 4", "0 3 0 4", "0 5 6 4", "3 4 0 0", "0 4 3 4"};
  s.harmony.chorus = {"3 4 0 0", "0 4 5 3", "5 3 4 4", "3 4 5 5", "0 3 4 0", "5 4 3 4"};
  s.harmony.bridge = {"3 4 5 4", "5 3 4 4", "3 5 1 4", "2 5 3 4", "1 4 0 5"};
  // 80 and 81 are also in the bass and comp lists, so these lists alone do not stop two parts from
  // landing on the same program.
  s.lead.programs = {80, 81, 82, 83, 84, 87, 12, 13};
  s.lead.counterPrograms = {82, 80, 9, 13, 98, 10, 12};
  s.lead.grids = {2, 1, 2};
  s.lead.density = 0.55;
  s.lead.syncopation = 0.25;
  s.lead.lowDegree = -2;
  // With the low end at -2 the range holds fifteen degrees, both ends included.
  s.lead.highDegree = 12;
  s.form.orders = {"IVCVCBCO", "IVCBVCCO", "IVVCBCO", "ICVCBCO", "IVCVCCO", "IVCVBCCO", "ICVCVCO", "IVPCVPCO"};
  s.form.introBars = {4, 8};
  s.form.verseBars = {8};
  s.form.chorusBars = {8};
  s.mix.levelsLu = {-6.0, -7.0, -7.5, -4.5, -10.0};
  s.mix.sends = {0.04, 0.0, 0.1, 0.12, 0.16};
  s.mix.room = {.decaySeconds = 0.9, .damping = 0.3, .preDelayMs = 8, .width = 0.6};
  return s;
}

}  // namespace songs
