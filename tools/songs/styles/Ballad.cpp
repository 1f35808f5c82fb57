// Ballad: brushes or a soft kit that builds, broken piano chords and strings, a long-breathed
// lead and a last chorus that may step up.
#include "tools/songs/Style.h"

namespace songs {

// Fills one Style value with the data for slow songs and returns it. It makes no choice itself:
// where a list holds several entries, picking among them is left to the code that reads the Style.
// Fields not assigned here, such as the octaves of bass and lead, keep what Style's own
// construction gives them. Rhythm strings are sixteen characters long, one per slot.
Style BalladStyle() {
  Style s;
  s.name = "ballad";
  s.swings = {0, 0, 24};
  s.drums.kits = {40, 0, 8, 32};
  // Rows are positional: a number list, a pattern list, then one to three trailing values.
  // Counting slots from 0, "....x.......x..." marks 4 and 12. A pattern edit must keep the length
  // at sixteen, or later marks shift against the other rows.
  s.drums.voices = {
      {{37}, {"....x.......x...", "....x.......x..3", "....x..3....x..."}, 2, 2},
      {{36, 35}, {"x.......x.......", "x.......x.2.....", "x.....x.x.......", "x.......x.....2."}, 2},
      {{38}, {"....x.......x...", "....x.......x.3."}, 3},
      {{42, 44}, {"o.o.o.o.o.o.o.o.", "o...o...o...o...", "o.o.o.o.o.o.o3o.", "o.o.o3o.o.o.o3o."}, 1},
      {{51, 59}, {"o.o.o.o.o.o.o.o.", "o..o..o.o..o..o."}, 3, 3, 0.4},
      {{70, 69, 81}, {"..o...o...o...o.", "o.....o.....o..."}, 3, 3, 0.3},
  };
  s.drums.fills = {"............s.ss", "........s.s.hhml", "............hhml", "..........s.s.s."};
  s.drums.fillSounds = "shml";
  s.bass.programs = {35, 32, 33};
  s.bass.verse = {"R-------5-------", "R-------R---5---", "R-----5-R-------", "R-------3---5---", "R-----------5---"};
  s.bass.chorus = {"R-------R---5---", "R---5---R---O---", "R-----R-5---R---", "R-------R-5-R-b-"};
  s.bass.variation = 0.2;
  s.bass.approach = 0.5;
  // After the patterns come seven integers that differ only by position, so two swapped neighbours
  // would still compile and go unnoticed.
  s.harmony.comps = {
      {HarmonyKind::Broken, {0, 1, 4, 46, 24}, {"x.o.o.o.x.o.o.o.", "x.ooo.o.x.ooo.o.", "x..o..o.x..o..o.", "x.o.o.o.o.o.o.o."}, 1, 3, 56, 62, 92, 56, 74},
      {HarmonyKind::Block, {0, 4, 1}, {"x-------x-------", "x---o---x---o---", "x-----o-x---o---"}, 1, 3, 58, 64, 88, 56, 72},
  };
  // These rows have the same layout as the comps plus an eighth value, a fraction such as 0.9.
  s.harmony.extras = {
      {HarmonyKind::Pad, {48, 49, 89, 52, 88}, {"x---------------", "x-------x-------"}, 2, 3, 64, 70, 70, 70, 58, 0.9},
      {HarmonyKind::Arp, {46, 8, 11}, {"o.o.o.o.o.o.o.o.", "o..o..o.o..o..o."}, 3, 3, 70, 76, 54, 84, 60, 0.3},
  };
  s.harmony.seventhChance = 0.3;
  s.harmony.colourChance = 0.35;
  s.harmony.verse = {"0 5 3 4", "0 2 3 4", "5 3 0 4", "0 4 5 3", "0 3 0 4", "3 4 0 0", "0 5 1 4", "0 3 5 4", "0 4 3 4", "3 0 1 4"};
  s.harmony.chorus = {"3 4 0 5", "0 4 5 3", "5 3 0 4", "3 0 4 4", "3 4 5 5", "0 5 3 4", "5 4 3 4"};
  s.harmony.bridge = {"3 4 5 4", "5 3 4 4", "3 5 1 4", "2 5 3 4", "1 4 0 5", "5 5 3 4"};
  s.lead.programs = {73, 0, 11, 71, 68, 40, 46, 24, 65, 79};
  s.lead.counterPrograms = {8, 11, 46, 10, 24, 73};
  s.lead.grids = {2};
  s.lead.density = 0.35;
  s.lead.syncopation = 0.25;
  s.lead.lowDegree = -3;
  s.lead.highDegree = 10;
  s.form.orders = {"IVCVCBCO", "IVVCVCBCCO", "IVCVCCO", "IVPCVPCBCO", "IVPCVPCCO", "IVCVBCO", "IVVCBCO"};
  s.form.introBars = {4};
  s.form.verseBars = {8};
  s.form.chorusBars = {8};
  s.form.keyChangeChance = 0.35;
  s.mix.levelsLu = {-9.0, -9.0, -5.0, -4.5, -10.0};
  s.mix.sends = {0.14, 0.03, 0.26, 0.26, 0.3};
  // Designated initialisers must follow the order in which the members are declared, so these
  // cannot be reordered freely.
  s.mix.room = {.decaySeconds = 2.2, .damping = 0.4, .preDelayMs = 24, .width = 0.85};
  return s;
}

}  // namespace songs
