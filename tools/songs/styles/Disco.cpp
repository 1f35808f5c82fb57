// Disco: four on the floor with open hats on the offbeats, an octave-bouncing bass, chopped
// guitar, strings and brass, congas and tambourine in the choruses.
#include "tools/songs/Style.h"

namespace songs {

// Describes a dance style as plain data, returned in a Style by value. Drums, bass, harmony, lead,
// form and mix are filled in turn, and nothing is kept between calls. Bar counts, the key change
// chance and the lead's degree range are not assigned, so a change to Style's defaults changes
// this style too.
Style DiscoStyle() {
  Style s;
  s.name = "disco";
  s.swings = {0, 0, 6};
  s.drums.kits = {0, 8, 16};
  // The first and third rows interlock. Every pattern of the first has x on slots 0, 4, 8 and 12,
  // and every pattern of the third has o on 2, 6, 10 and 14. New variants should keep those slots,
  // since the other marks are only decoration around them.
  s.drums.voices = {
      {{36}, {"x...x...x...x...", "x...x...x...x..2", "x...x...x.2.x..."}, 1},
      {{39, 38}, {"....x.......x...", "....x.......x..2", "....x..3....x..."}, 2},
      {{46}, {"..o...o...o...o.", "..o...o...o..3o.", "..o..3o...o..3o."}, 2},
      {{42}, {"o-o-o-o-o-o-o-o-", "oooooooooooooooo", "o.o.o.o.o.o.o.o.", "o-o-o3o-o-o-o3o-"}, 1},
      {{54}, {"....o.......o...", "o.o.o.o.o.o.o.o.", "..o...o...o...o."}, 3, 3, 0.8},
      {{62, 63, 64}, {"..3..3.3..3..3.3", "3..3..3..3..3...", ".3.3..3..3.3..3."}, 3, 3, 0.6},
      {{56}, {"o...o...o...o...", "..o...o...o...o."}, 3, 3, 0.25},
  };
  s.drums.fills = {"........s.s.hmml", "............hmml", "........s.s.ssss", "....s.s.hhmmllll", "..........hhmmll"};
  s.drums.fillSounds = "shml";
  s.bass.programs = {33, 34, 36, 38};
  s.bass.verse = {"R.O.R.O.R.O.R.O.", "R.OR.OR.OR.OR.O5", "RO.ORO.ORO.ORO.O", "R.O.R.O.5.O.R.O.", "R.O.R.O.R.O.R.Ob"};
  // The chorus lines bring in 7, which no verse line uses. In "RORORORORORO5O7O" the first twelve
  // slots alternate R and O, then 5 and 7 take the place of R on slots 12 and 14.
  s.bass.chorus = {"R.O.R.O.5.O.R.O7", "RORORORORORO5O7O", "R.O.R.O.R.O.5.Ob", "R.ORR.OR5.O5R.Ob"};
  s.bass.variation = 0.2;
  s.bass.approach = 0.5;
  // The first pattern of the first row marks slots 2, 6, 10 and 14, the same ones as the third
  // drum row.
  s.harmony.comps = {
      {HarmonyKind::Block, {27, 28, 26}, {"..x...x...x...x.", ".x.x.x.x.x.x.x.x", "x.xx.x.xx.xx.x.x", "..x.3.x...x.3.x."}, 1, 3, 62, 68, 74, 40, 76},
      {HarmonyKind::Block, {0, 4, 2}, {"x..x..x...x..x..", "..x..x....x..x..", "x..x...3x..x...3"}, 1, 3, 60, 66, 82, 54, 78},
  };
  s.harmony.extras = {
      {HarmonyKind::Pad, {48, 49, 50}, {"x-------x-------", "x---------------"}, 2, 3, 66, 72, 72, 76, 70, 0.9},
      {HarmonyKind::Block, {61, 56, 48}, {"x.......x.......", "..........x..x..", "x..x......x....."}, 3, 3, 66, 72, 70, 88, 90, 0.5},
  };
  s.harmony.seventhChance = 0.7;
  s.harmony.colourChance = 0.2;
  s.harmony.verse = {"0 3 0 3", "5 1 4 0", "0 5 1 4", "0 3 5 4", "1 4 0 0", "0 6 5 6", "0 1 2 1", "5 4 0 0", "0 0 3 4", "0 3 4 4"};
  s.harmony.chorus = {"3 4 0 0", "0 3 0 3", "1 4 0 5", "3 4 2 5", "5 1 4 0", "0 5 3 4"};
  s.harmony.bridge = {"3 4 5 4", "1 4 1 4", "5 3 4 4", "2 5 3 4", "3 3 4 4"};
  s.lead.programs = {61, 56, 62, 65, 81, 4, 66};
  s.lead.counterPrograms = {11, 61, 56, 48, 4};
  s.lead.grids = {2, 1};
  s.lead.density = 0.45;
  s.lead.syncopation = 0.35;
  s.form.orders = {"IVCVCDCO", "IVPCVPCBCO", "IVCVCCO", "IVCDVCCO", "IVVCVCDCO", "ICVCDCO", "IVPCDCO"};
  s.mix.levelsLu = {-5.0, -7.0, -7.5, -6.0, -11.0};
  s.mix.sends = {0.08, 0.0, 0.18, 0.18, 0.22};
  s.mix.room = {.decaySeconds = 1.5, .damping = 0.4, .preDelayMs = 16, .width = 0.8};
  return s;
}

}  // namespace songs
