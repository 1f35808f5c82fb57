// Rock: driving kick and snare, power chords from two guitars, a pick bass on eighths and a
// guitar lead with a solo before the last chorus.
#include "tools/songs/Style.h"

namespace songs {

// Returns a Style filled with the data for a guitar-driven style. Straight timing, dense bass
// lines and a low seventh chance go together here, so changing one alone shifts the balance of the
// whole. Power rows appear in both the comps and the extras, which lets a second part of the same
// kind join the first. Intro and chorus lengths are left to Style's defaults.
Style RockStyle() {
  Style s;
  s.name = "rock";
  s.swings = {0};
  s.drums.kits = {16, 8, 0};
  // The third row ends in 1, 2 and the fourth in 3, 3. The first pair stops where the second
  // starts, so change them together to avoid a gap or an overlap. Every second-row pattern has x
  // on slots 4 and 12.
  s.drums.voices = {
      {{36, 35}, {"x.....x.x.......", "x.......x.x.....", "x.x.....x.x..2..", "x...x...x...x...", "x.....xx..x.....", "x.......xx....2."}, 1},
      {{38, 40}, {"....x.......x...", "....x.......x.2.", "....x..2....x...", "....x.......x..3"}, 2},
      {{42}, {"o.o.o.o.o.o.o.o.", "oooooooooooooooo", "o.o.o.o.o.o.o.3.", "x.o.x.o.x.o.x.o."}, 1, 2},
      {{51, 53, 46}, {"o.o.o.o.o.o.o.o.", "x.o.x.o.x.o.x.o.", "o.o.o.o.o.o.o3o."}, 3, 3},
      {{54}, {"o.o.o.o.o.o.o.o.", "....o.......o..."}, 3, 3, 0.3},
  };
  s.drums.fills = {"........sshhmmll", "............ssll", "........s.s.hhmm", "....ss..hhmmllkk", "........shmlshml", "..........hhmmll"};
  // These are the same five letters the fills above use; k occurs only in "....ss..hhmmllkk".
  s.drums.fillSounds = "shmlk";
  s.drums.halfTimeBridge = true;
  s.bass.programs = {34, 33, 32};
  s.bass.verse = {"R.R.R.R.R.R.R.R.", "R-R-R-R-R.R.R.5.", "R..R..R.R..R..R.", "R.RRR.R.R.RRR.R.", "R-------R-R-5-R-"};
  // The first chorus line has R on all sixteen slots, twice as many as "R.R.R.R.R.R.R.R." in the
  // verse, so the bass gets busier from one section to the next.
  s.bass.chorus = {"RRRRRRRRRRRRRRRR", "R.R.R.R.R.R.5.O.", "RRR.RRR.RRR.RRRb", "R.RRR.RRR.RR5.R."};
  s.bass.variation = 0.15;
  s.bass.approach = 0.35;
  s.harmony.comps = {
      {HarmonyKind::Power, {30, 29}, {"x.o.o.o.x.o.o.o.", "x-------x-----o-", "x.xx.xx.x.xx.x.x", "x--x--x-x--x--x-", "x.o.o.o.x-o-x.o."}, 1, 3, 48, 55, 80, 36, 90},
      {HarmonyKind::Strum, {25, 27}, {"x.o.x.o.x.o.x.o.", "x--ox-o-x--ox-o-", "x.ox.ox.x.ox.ox."}, 1, 3, 56, 62, 86, 40, 84},
  };
  s.harmony.extras = {
      {HarmonyKind::Power, {29, 30, 27}, {"x-------x-------", "x.o.o.o.x.o.o.o.", "x--x--x-x--x--x-"}, 3, 3, 50, 57, 74, 92, 86, 0.7},
      {HarmonyKind::Pad, {48, 49, 61, 16}, {"x---------------", "x-------x-------"}, 3, 3, 64, 70, 62, 64, 62, 0.4},
  };
  s.harmony.seventhChance = 0.05;
  s.harmony.colourChance = 0.15;
  // The last entry ends in 4/6, a single item with a slash, so items here are not always plain
  // numbers.
  s.harmony.verse = {"0 6 3 0", "0 3 4 3", "5 3 0 4", "0 4 5 3", "0 6 5 6", "0 3 6 4", "0 0 6 3", "0 2 3 3", "0 6 0 3", "5 6 0 0",
                     "0 3 0 4/6"};
  s.harmony.chorus = {"3 4 0 0", "0 6 3 4", "5 3 4 4", "0 4 5 3", "3 0 4 6", "0 3 4 4", "5 4 3 4"};
  s.harmony.bridge = {"3 4 5 4", "5 3 4 4", "3 5 1 4", "2 5 3 4", "5 5 3 4", "3 3 4 4"};
  s.lead.programs = {29, 30, 81, 84, 27, 62, 56, 65};
  s.lead.counterPrograms = {27, 25, 11, 61, 18};
  s.lead.octave = 4;
  s.lead.grids = {2, 2, 1};
  s.lead.density = 0.5;
  s.lead.syncopation = 0.25;
  // Five of the seven orders contain S. It leads straight into the last C except in IVCVCSBCO,
  // where B comes between them.
  s.form.orders = {"IVCVCSCO", "IVCVCBCCO", "IVPCVPCSCO", "IVCVCSBCO", "IVCVCCO", "IVCSCO", "ICVCSCO"};
  s.form.verseBars = {8, 12, 16};
  s.form.keyChangeChance = 0.2;
  s.mix.levelsLu = {-5.0, -8.0, -5.5, -6.5, -11.0};
  s.mix.sends = {0.1, 0.0, 0.1, 0.16, 0.2};
  s.mix.room = {.decaySeconds = 1.3, .damping = 0.45, .preDelayMs = 12, .width = 0.8};
  return s;
}

}  // namespace songs
