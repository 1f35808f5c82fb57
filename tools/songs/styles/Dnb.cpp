// Drum and bass: fast breakbeats with ghosted snares, a long sub bass, pads and arpeggios,
// and breakdowns that drop the beat before the drop.
#include "tools/songs/Style.h"

namespace songs {

// Sets up a fast breakbeat style and returns it as a Style. The beat is split over several drum
// rows that are meant to sound together, so their patterns have to be read against each other and
// not one by one. The form settings pair long sections, up to 16 bars, with orders that mostly
// contain D. Anything not assigned keeps Style's own default.
Style DnbStyle() {
  Style s;
  s.name = "dnb";
  // A single entry leaves nothing to pick, so the swing is 0 for every song in this style.
  s.swings = {0};
  s.drums.kits = {0, 24, 8, 25};
  // Every first-row pattern has x on slots 0 and 10, and every second-row pattern has x on 4 and
  // 12. The third row repeats the number 38 but leaves 4 and 12 empty: its first pattern marks 2,
  // 9 and 14. Putting a mark on 4 or 12 there would double the main hit whenever the second row
  // also uses 38.
  s.drums.voices = {
      {{36}, {"x.........x.....", "x.........x..2..", "x......x..x.....", "x.x.......x.....", "x.........xx....", "x.....2...x....."}, 1},
      {{38, 40}, {"....x.......x...", "....x.......x..2", "....x..2....x...", "....x.......x.3."}, 2},
      {{38}, {"..-......-....-.", ".-....-...-..-..", "..3......3....3.", "...-..-......-.-"}, 3, 3},
      {{42}, {"o.o.o.o.o.o.o.o.", "oooooooooooooooo", "o.oo.oo.o.oo.oo.", "o.o.o.o.o.o.o.3."}, 1},
      {{51, 53}, {"..o...o...o...o.", "o...o...o...o...", "..o.3.o...o.3.o."}, 3, 3, 0.6},
      {{70, 82}, {"-o-o-o-o-o-o-o-o", "o-o-o-o-o-o-o-o-"}, 2, 3, 0.4},
  };
  s.drums.fills = {"....s.s.ssssssss", "........ssssssss", "............ssss", "........s.s.hhmm", "..........s.ssss"};
  s.drums.fillSounds = "shm";
  s.bass.programs = {39, 38, 87};
  // Dots and dashes are not interchangeable. "R-------..R-----" has R, seven dashes and two dots
  // before the next R on slot 10.
  s.bass.verse = {"R-------R---5---", "R-------..R-----", "R-----------R---", "R-------R-----R-", "R---------R-----"};
  s.bass.chorus = {"R-----R-R---5-b-", "R---R---R-R-R---", "R-------R-R-5-R-", "R-----O-R---R-b-"};
  s.bass.octave = 1;
  s.bass.variation = 0.2;
  s.bass.approach = 0.3;
  s.harmony.comps = {
      {HarmonyKind::Arp, {81, 80, 98, 90}, {"o.o.o.o.o.o.o.o.", "o..o..o.o..o..o.", "oooooooooooooooo", "o.o.o.o.o3o.o.o3"}, 1, 3, 66, 72, 64, 64, 78},
      {HarmonyKind::Block, {4, 0, 11, 90}, {"x......x........", "..x.......x.....", "x.....x...3.....", "x-------..x-----"}, 1, 3, 62, 68, 74, 56, 78},
  };
  s.harmony.extras = {
      {HarmonyKind::Pad, {94, 89, 90, 91, 95, 92}, {"x---------------", "x-------x-------"}, 1, 3, 62, 68, 72, 64, 60, 0.9},
      {HarmonyKind::Arp, {98, 8, 11}, {"o...o...o...o...", "..o...o...o...o."}, 3, 3, 72, 78, 58, 84, 70, 0.4},
  };
  s.harmony.seventhChance = 0.4;
  s.harmony.colourChance = 0.3;
  s.harmony.verse = {"0 5 2 6", "0 6 5 6", "0 3 6 2", "0 5 3 4", "5 6 0 0", "0 6 3 5", "0 2 6 5", "0 0 5 6", "0 3 0 6", "0 6 5 4"};
  s.harmony.chorus = {"5 3 0 4", "0 5 6 4", "3 4 0 0", "5 6 0 3", "0 3 5 6", "3 6 0 4"};
  s.harmony.bridge = {"3 4 5 4", "5 3 4 4", "3 5 1 4", "2 5 3 4", "5 5 3 4"};
  s.lead.programs = {80, 81, 85, 87, 11, 98, 73, 54};
  s.lead.counterPrograms = {9, 11, 98, 108, 8};
  s.lead.grids = {2};
  s.lead.density = 0.45;
  s.lead.syncopation = 0.3;
  // D stands directly before a C in four of the five orders; IVCBCCO has no D at all.
  s.form.orders = {"IVCDCO", "IVCVCDCO", "IDVCDCO", "IVCBCCO", "IVVCDCO"};
  s.form.introBars = {8};
  s.form.verseBars = {8, 16};
  s.form.chorusBars = {16, 8};
  s.mix.levelsLu = {-4.5, -6.0, -9.5, -7.0, -11.0};
  s.mix.sends = {0.06, 0.0, 0.2, 0.2, 0.28};
  s.mix.room = {.decaySeconds = 1.9, .damping = 0.4, .preDelayMs = 20, .width = 0.8};
  return s;
}

}  // namespace songs
