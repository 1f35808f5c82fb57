// Hip-hop: a swung, laid-back beat, long 808-style bass notes, electric piano chords and
// pads, and a bell or keys hook.
#include "tools/songs/Style.h"

namespace songs {

// Gives the data for a laid-back, swung style as a Style returned by value. Swing is present in
// every entry of its list, and the bass lines leave long stretches between new notes. Verse
// lengths are listed here, but intro and chorus lengths are not, so those two come from Style's
// defaults. The function has no inputs and keeps no state.
Style HiphopStyle() {
  Style s;
  s.name = "hiphop";
  // There is no 0 in this list, so unlike the styles that include one, a straight beat cannot be
  // picked.
  s.swings = {20, 28, 36, 40};
  s.drums.kits = {25, 0, 24, 8};
  // Every first-row pattern has x on slots 0 and 10. The fourth row marks odd slots only, so it
  // fills the gaps of "o.o.o.o.o.o.o.o." in the third row, which marks the even ones.
  s.drums.voices = {
      {{36, 35}, {"x......x..x.....", "x.........x..x..", "x..x......x.....", "x......x.xx.....", "x.....x...x..2..", "x..2...x..x....."}, 1},
      {{38, 39, 40}, {"....x.......x...", "....x.......x..2", "....x...2...x...", "....x.......x.3."}, 2},
      {{42}, {"o.o.o.o.o.o.o.o.", "oooooooooooooooo", "o.o.o.oo.o.o.o.o", "o.o.o.o.o.o.o3o.", "o.o3o.o.o.o3o.o."}, 1},
      {{44, 42}, {".-.-.-.-.-.-.-.-", ".3.-.3.-.3.-.3.-"}, 3, 3},
      {{46}, {"..............o.", "......3.......o."}, 3, 3, 0.6},
      {{56, 75, 37, 70}, {"......3.......3.", "..3.....3.......", "3.....3...3....."}, 2, 3, 0.5},
  };
  s.drums.fills = {"........s..s.ss.", "............s.ss", "..........ss.s.s", "........k.k.s.s."};
  s.drums.fillSounds = "sk";
  s.bass.programs = {38, 39, 33, 87, 35};
  // In "R--.....R-.R----" the first R is followed by two dashes and then five dots, while
  // "R-------..R---5-" has seven dashes first. Trading dots for dashes therefore changes the line
  // even though each R stays in its slot.
  s.bass.verse = {"R-------..R---5-", "R-----R-..R-----", "R-------R---5---", "R--.....R-.R----", "R-------..R-5---", "R-----..R-R-----"};
  s.bass.chorus = {"R-----R-..R---b-", "R---R---..R-R---", "R-----O-..R---5-", "R-..R-..R-..R-b-"};
  s.bass.variation = 0.2;
  s.bass.approach = 0.4;
  s.harmony.comps = {
      {HarmonyKind::Block, {4, 5, 0, 11}, {"x-------x-------", "x-------..x-----", "x-----x---x-----", "x-------o-------", "x---..x-----3---"}, 1, 3, 60, 66, 84, 56, 74},
      {HarmonyKind::Broken, {4, 0, 46}, {"x.o.o.o.x.o.o.o.", "x...o...x...o.3.", "x.o...o.x.o...o."}, 1, 3, 58, 64, 86, 60, 72},
  };
  // The last values, 0.8, 0.4 and 0.3, differ per row, so a reordered list must move each one with
  // its row.
  s.harmony.extras = {
      {HarmonyKind::Pad, {89, 91, 94, 52}, {"x---------------", "x-------x-------"}, 2, 3, 64, 70, 64, 70, 56, 0.8},
      {HarmonyKind::Arp, {10, 8, 108, 11}, {"o...o...o...o...", "..o...o...o...o.", "o.....o...o....."}, 3, 3, 70, 78, 60, 84, 70, 0.4},
      {HarmonyKind::Block, {48, 61}, {"x.......x.......", "x..........x...."}, 3, 3, 62, 68, 60, 50, 70, 0.3},
  };
  s.harmony.seventhChance = 0.7;
  s.harmony.colourChance = 0.3;
  s.harmony.verse = {"0 5 3 4", "0 3 5 4", "5 3 0 0", "0 0 3 3", "0 6 5 6", "0 3 0 3", "0 2 3 4", "0 5 0 5", "3 2 0 0", "0 6 3 4"};
  s.harmony.chorus = {"3 4 0 0", "5 3 0 4", "0 3 4 4", "3 2 1 0", "5 6 0 0", "0 5 3 3"};
  s.harmony.bridge = {"3 4 5 4", "5 3 4 4", "3 5 1 4", "2 5 3 4", "3 3 0 0"};
  s.lead.programs = {11, 8, 4, 73, 81, 54, 85, 79, 10};
  s.lead.counterPrograms = {8, 9, 10, 108, 12, 98};
  s.lead.grids = {2, 1};
  s.lead.density = 0.45;
  s.lead.syncopation = 0.35;
  s.lead.lowDegree = -2;
  s.lead.highDegree = 10;
  s.form.orders = {"IVCVCBCO", "ICVCVCO", "IVCVCCO", "IVVCVCO", "IVCVCDCO", "IVCBVCO", "ICVCBCO"};
  s.form.verseBars = {8, 12, 16};
  s.mix.levelsLu = {-4.5, -6.0, -9.0, -6.5, -11.0};
  s.mix.sends = {0.06, 0.0, 0.18, 0.18, 0.25};
  s.mix.room = {.decaySeconds = 1.4, .damping = 0.55, .preDelayMs = 16, .width = 0.7};
  return s;
}

}  // namespace songs
