// House: four on the floor, offbeat open hats, an offbeat bass and chord stabs, breakdowns
// that drop the drums before the last choruses.
#include "tools/songs/Style.h"

namespace songs {

// Produces the data for a club style and returns it in a Style. Drums and bass are written to
// share the bar: the kick row holds the main beats and the plainest bass line sits between them.
// Long sections are allowed, with 8 or 16 bars for both verse and chorus. The lead's degree range
// and the key change chance are left to Style's defaults.
Style HouseStyle() {
  Style s;
  s.name = "house";
  s.swings = {0, 0, 6, 10};
  s.drums.kits = {24, 25, 0, 8};
  // Every first-row pattern has x on slots 0, 4, 8 and 12, and every third-row pattern has o on 2,
  // 6, 10 and 14. The digits are extras between those marks, as on slot 11 in "x...x...x..2x...".
  // A variant that loses a fixed mark breaks the pulse the other parts rely on.
  s.drums.voices = {
      {{36}, {"x...x...x...x...", "x...x...x...x..2", "x...x...x..2x...", "x...x...x...x.2."}, 1},
      {{39, 38}, {"....x.......x...", "....x.......x..2", "....x..2....x...", "....x...3...x..."}, 2},
      {{46}, {"..o...o...o...o.", "..o...o...o..3o.", "..o...o.2.o...o.", "..o..2o...o..2o."}, 1},
      {{42, 44}, {"o.o.o.o.o.o.o.o.", "-o-o-o-o-o-o-o-o", "oo-ooo-ooo-ooo-o", "o.5.o.5.o.5.o.5.", "o.o.o.o.o3o.o.o3"}, 2},
      {{70, 82, 54, 69}, {"-o-o-o-o-o-o-o-o", "o-o-o-o-o-o-o-o-", "-3-o-3-o-3-o-3-o", "..-o..-o..-o..-o"}, 2, 3, 0.8},
      {{56, 75, 62, 63, 76}, {"..3..3....3..3..", "...3..3...3...3.", "3..3..3...3.3..."}, 3, 3, 0.6},
      {{51, 53}, {"..o...o...o...o.", "o.o.o.o.o.o.o.o.", "..o.3.o...o.3.o."}, 3, 3, 0.3},
  };
  s.drums.fills = {"........c.c.cccc", "............cccc", "........s.s.ssss", "....c...c.c.c.cc", "........ss.ss.ss", "..........c.cccc"};
  // c is written twice, so it holds two of the three places; removing the repeat would change its
  // share to a half.
  s.drums.fillSounds = "scc";
  s.bass.programs = {38, 39, 87, 33, 34};
  // "..R...R...R...R." marks 2, 6, 10 and 14 and so avoids all four beats of the kick. Not every
  // line does: "R..R..R.R..R..R." starts on slot 0 and also marks 8.
  s.bass.verse = {"..R...R...R...R.", "..R..2R...R..2R.", "R..R..R.R..R..R.", "..R.O...R...O.R.", "...R..R...R...R2", "..R-..R-..R-..R-"};
  s.bass.chorus = {"..R.O.R...R.O.Rb", "..RR..RO..RR..R5", "R.OR..RO.R.OR.O.", "..R.5.R...R.5.Rb", "..RO..RO..RO..R5"};
  s.bass.variation = 0.25;
  s.bass.approach = 0.35;
  s.harmony.comps = {
      {HarmonyKind::Block, {0, 4, 16, 17, 18}, {"x..x..x...x..x..", "..x...x...x...x.", "x..x...3x..x..3.", "..x..x....x..x..", ".3x..x..3.x..x..", "x.....x...x....."},
       1, 3, 60, 68, 84, 58, 84},
      {HarmonyKind::Block, {5, 11, 2}, {"x..x..x.x..x..x.", "..x..x..x...x..x", "x-.x-.x-.x-.x-.."}, 1, 3, 62, 70, 80, 72, 80},
  };
  s.harmony.extras = {
      {HarmonyKind::Pad, {89, 90, 91, 94, 95, 88}, {"x---------------", "x-------x-------"}, 2, 3, 62, 68, 70, 64, 60, 0.8},
      {HarmonyKind::Arp, {81, 80, 98, 8}, {"o.o.o.o.o.o.o.o.", "o..o..o.o..o..o.", "oooooooooooooooo"}, 3, 3, 68, 74, 62, 84, 80, 0.35},
  };
  s.harmony.seventhChance = 0.7;
  s.harmony.colourChance = 0.25;
  s.harmony.verse = {"0 5 2 6", "0 6 5 6", "0 3 6 2", "0 5 3 4", "0 0 5 6", "0 2 3 5", "0 6 3 4", "3 4 0 0", "0 3 0 6", "5 6 0 3",
                     "0 3 4 3", "0 6 5 4"};
  s.harmony.chorus = {"5 3 0 4", "0 4 5 3", "5 6 0 0", "3 4 5 5", "0 5 3 4", "3 6 0 4", "5 3 4 6", "0 3 5 6"};
  s.harmony.bridge = {"3 4 5 4", "5 3 4 4", "3 5 1 4", "2 5 3 4", "3 3 4 4", "5 5 3 4"};
  s.lead.programs = {81, 80, 84, 87, 62, 4, 11, 98, 16};
  s.lead.counterPrograms = {11, 8, 9, 98, 108, 12};
  // 2 has two of the three places, so the repeat weights the list and is not a leftover.
  s.lead.grids = {2, 2, 1};
  s.lead.density = 0.45;
  s.lead.syncopation = 0.35;
  // Every order contains D. It comes before the last C in all of them, though in IDVCVCO it
  // already follows I.
  s.form.orders = {"IVCVCDCO", "IVPCVPCDCO", "IVCDCO", "IVVCDCCO", "IDVCVCO", "IVCVDCCO"};
  s.form.introBars = {4, 8};
  s.form.verseBars = {8, 16};
  s.form.chorusBars = {8, 16};
  s.mix.levelsLu = {-4.5, -6.5, -8.5, -7.0, -11.0};
  s.mix.sends = {0.08, 0.0, 0.2, 0.18, 0.25};
  s.mix.room = {.decaySeconds = 1.8, .damping = 0.4, .preDelayMs = 20, .width = 0.8};
  return s;
}

}  // namespace songs
