// Pop: a backbeat, a piano or guitar comp under a singable lead, pre-choruses and a last
// chorus that may step up.
#include "tools/songs/Style.h"

namespace songs {

// Fills a Style for song-like material with a prominent lead and returns it by value. It offers
// the reader wide lists, with three kinds of comp and thirteen verse progressions, so songs can
// differ while the drum backbeat stays put. The verse may be 8, 12 or 16 bars, while intro and
// chorus lengths keep Style's defaults. Nothing is chosen or checked here, so a malformed string
// would only show up where the Style is read.
Style PopStyle() {
  Style s;
  s.name = "pop";
  // Three of the four places are 0, which makes 8 the exception.
  s.swings = {0, 0, 0, 8};
  s.drums.kits = {0, 8, 16, 24};
  // Every second-row pattern has x on slots 4 and 12, whatever the first row does. The last four
  // rows end in a fraction and the first three leave it out, so those three depend on the row
  // type's default for it.
  s.drums.voices = {
      {{36, 35}, {"x.......x.x.....", "x.....x.x.......", "x..2....x.2.....", "x.......x..2..2.", "x...x...x...x...", "x.x.....x.....2."}, 1},
      {{38, 40}, {"....x.......x...", "....x.......x..2", "....x..2....x...", "....x.......x.2."}, 2},
      {{42}, {"o.o.o.o.o.o.o.o.", "o-o-o-o-o-o-o-o-", "ooo.ooo.ooo.ooo.", "o.o.o.o.o.o.o.3.", "o.o.o3o.o.o.o3o."}, 1},
      {{46}, {"..............o.", "......o.......o.", "..3...3...3...3."}, 2, 3, 0.6},
      {{54, 70, 82}, {"....o.......o...", "o.o.o.o.o.o.o.o.", "..o...o...o...o.", "..3.o.3...3.o.3."}, 3, 3, 0.7},
      {{39}, {"....o.......o...", "....o.......o..3"}, 3, 3, 0.4},
      {{51}, {"o.o.o.o.o.o.o.o.", "o.o.o3o.o.o.o3o."}, 3, 3, 0.2},
  };
  s.drums.fills = {"........s.s.ssss", "............ssss", "........s.s.hhml", "....s...s.s.s.ss", "..........s.s.ss", "........ss.s.ss."};
  s.drums.fillSounds = "shml";
  s.bass.programs = {33, 34, 38, 35, 32};
  s.bass.verse = {"R-..R-R-R-..5-R-", "R...R...R...R...", "R-.R..R-R-.R..5-", "R.......R...5...", "R--.R--.R-.R5-O-", "R-R-..R-R-..5-R-"};
  s.bass.chorus = {"R-R-R-R-R-R-5-O-", "R.RRR.RRR.RR5.O.", "R-.RR-.RR-.R5-Rb", "O.R.O.R.O.R.5.R.", "R-R-R-R-5-5-R-Rb"};
  s.bass.variation = 0.25;
  s.bass.approach = 0.5;
  // Each row ties a HarmonyKind to its own programs, patterns and numbers. Moving a program to
  // another row also changes the way it is played.
  s.harmony.comps = {
      {HarmonyKind::Block, {0, 1, 2, 4}, {"x-------o---o---", "x---o---x---o---", "x--x--x-o---o---", "x...x.3.x...x.3.", "x-----o-x-----o-"}, 1, 3, 58, 66, 86, 50, 76},
      {HarmonyKind::Strum, {25, 24, 27}, {"x.o.x.o.x.o.x.o.", "x--ox-o-x--ox-o-", "x..o..o.x..o..o.", "x.ox.oo.x.ox.oo."}, 1, 3, 56, 64, 88, 46, 80},
      {HarmonyKind::Broken, {0, 4, 46}, {"x.o.o.o.x.o.o.o.", "x.oox.o.x.oox.o.", "x.o.o.3.x.o.o.3."}, 1, 3, 58, 64, 90, 56, 74},
  };
  s.harmony.extras = {
      {HarmonyKind::Pad, {48, 49, 50, 89, 52}, {"x---------------", "x-------x-------"}, 3, 3, 64, 70, 70, 80, 62, 0.8},
      {HarmonyKind::Arp, {8, 11, 9, 108, 46}, {"o.o.o.o.o.o.o.o.", "o..o..o.o..o..o.", "o.o.o.3.o.o.o.3."}, 2, 3, 70, 76, 62, 86, 70, 0.35},
  };
  s.harmony.seventhChance = 0.15;
  s.harmony.colourChance = 0.25;
  // The item 3/4 in "0 4 5 3/4" is one of four: splitting on spaces gives 0, 4, 5 and 3/4. Code
  // that turns items into numbers has to handle the slash.
  s.harmony.verse = {"0 4 5 3", "0 5 3 4", "5 3 0 4", "0 3 5 4", "0 2 3 4", "0 3 0 4", "0 4 3 3", "0 5 1 4",
                     "3 0 4 5", "0 1 3 4", "0 3 4 3", "0 4 5 3/4", "0 0 3 4"};
  s.harmony.chorus = {"3 4 0 5", "0 4 5 3", "5 3 0 4", "3 0 4 4", "0 5 3 4", "3 4 5 5", "0 3 4 0", "5 4 3 4", "3 4 0 0"};
  s.harmony.bridge = {"3 4 5 4", "5 3 4 4", "3 5 1 4", "2 5 3 4", "1 4 0 5", "5 5 3 4", "3 0 1 4"};
  s.lead.programs = {80, 81, 73, 11, 65, 24, 71, 56, 4, 85};
  s.lead.counterPrograms = {9, 11, 8, 10, 108, 12, 13};
  s.lead.grids = {2, 2, 1};
  s.lead.density = 0.5;
  s.lead.syncopation = 0.3;
  // Where P occurs it stands directly before C. It may be missing from one verse of a song:
  // IVPCVCBCO has it the first time only, IVCVPCO the second time only.
  s.form.orders = {"IVCVCBCO", "IVPCVPCBCCO", "IVCVCCO", "IVVCVCBCO", "ICVCVCO", "IVPCVPCCO", "IVPCVCBCO", "IVCVPCO"};
  s.form.verseBars = {8, 12, 16};
  s.form.keyChangeChance = 0.3;
  // The fourth level is the highest, 1 LU above the first and 3.5 LU above the second and third.
  s.mix.levelsLu = {-5.5, -8.0, -8.0, -4.5, -11.0};
  s.mix.sends = {0.1, 0.02, 0.22, 0.2, 0.25};
  s.mix.room = {.decaySeconds = 1.6, .damping = 0.35, .preDelayMs = 18, .width = 0.8};
  return s;
}

}  // namespace songs
