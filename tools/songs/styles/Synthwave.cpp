// Synthwave: a gated snare over steady eighth-note basses, arpeggios and warm pads, a saw or
// brass lead and a solo before the last chorus.
#include "tools/songs/Style.h"

namespace songs {

// Builds a Style for a steady, machine-like sound and returns it by value. Swing is fixed at 0,
// and the bass and arpeggio lists favour evenly spaced marks, so the variety comes from sounds,
// chords and form more than from timing. Bar counts, the lead's degree range and the key change
// chance are not assigned and keep Style's defaults.
Style SynthwaveStyle() {
  Style s;
  s.name = "synthwave";
  s.swings = {0};
  s.drums.kits = {24, 16, 25};
  // Every first-row pattern has x on slots 0 and 8, and every second-row pattern has x on 4 and
  // 12, so any pairing of the two gives the same backbone. The last row holds only dots and the
  // digit 3, with no x or o.
  s.drums.voices = {
      {{36}, {"x.......x.......", "x...x...x...x...", "x.......x..2....", "x.....x.x.......", "x.......x.x...2."}, 1},
      {{38, 40, 39}, {"....x.......x...", "....x.......x..2", "....x..3....x..."}, 2},
      {{42}, {"-o-o-o-o-o-o-o-o", "o.o.o.o.o.o.o.o.", "oooooooooooooooo", "o-o-o-o-o-o-o-o-", "o.o.o3o.o.o.o3o."}, 2},
      {{46}, {"..o...o...o...o.", "......o.......o."}, 3, 3, 0.4},
      {{45, 47}, {"............3.3.", "..........3...3."}, 3, 3, 0.3},
  };
  s.drums.fills = {"........s.s.ssss", "........hhmmllll", "............hmll", "....s...s.s.ssss", "..........s.hmll"};
  s.drums.fillSounds = "shml";
  s.bass.programs = {38, 39, 81, 87};
  s.bass.verse = {"R.R.R.R.R.R.R.R.", "RRRRRRRRRRRRRRRR", "R.RRR.RRR.RRR.RR", "R.R.O.R.R.R.O.R.", "R-R-R-R-R.R.R.5."};
  // "RRRORRRORRROR5R5" keeps a group of four: O closes the first three groups on slots 3, 7 and
  // 11, and the last group swaps it for 5 on 13 and 15.
  s.bass.chorus = {"RRRRRRRRRRRRRRRO", "R.RRO.RRR.RR5.RO", "RRRORRRORRROR5R5", "R.O.R.O.R.O.R.Ob"};
  s.bass.variation = 0.15;
  s.bass.approach = 0.3;
  s.harmony.comps = {
      {HarmonyKind::Arp, {81, 80, 98, 90}, {"o.o.o.o.o.o.o.o.", "oooooooooooooooo", "o..o..o.o..o..o.", "o.oo.oo.o.oo.oo."}, 1, 3, 66, 74, 62, 66, 76},
      {HarmonyKind::Block, {62, 63, 90}, {"x.......x.......", "x..x..x.x.......", "x-------x-----3-", "x.....x...x....."}, 1, 3, 60, 66, 74, 56, 78},
  };
  // The first row ends in 0.95 and the second in 0.3, so swapping just those values would reverse
  // the weight of the two parts.
  s.harmony.extras = {
      {HarmonyKind::Pad, {90, 89, 94, 50, 92}, {"x-------x-------", "x---------------"}, 1, 3, 62, 68, 72, 64, 62, 0.95},
      {HarmonyKind::Arp, {98, 11, 8}, {"o...o...o...o...", "..o...o...o...o."}, 3, 3, 72, 78, 56, 84, 66, 0.3},
  };
  s.harmony.seventhChance = 0.3;
  s.harmony.colourChance = 0.3;
  s.harmony.verse = {"0 5 2 6", "0 6 5 6", "0 3 6 2", "0 5 3 4", "5 6 0 0", "0 6 3 5", "0 2 6 5", "0 0 5 6", "0 3 4 3", "0 5 6 4"};
  s.harmony.chorus = {"5 3 0 4", "0 5 6 4", "3 4 0 0", "5 6 0 3", "3 6 0 4", "5 4 3 4"};
  s.harmony.bridge = {"3 4 5 4", "5 3 4 4", "3 5 1 4", "2 5 3 4", "5 5 3 4"};
  // 81 is also in the bass, arpeggio and counter lists, so parts can share a program unless the
  // reader keeps them apart.
  s.lead.programs = {81, 62, 80, 87, 84, 85, 63, 90};
  s.lead.counterPrograms = {98, 11, 99, 8, 81};
  s.lead.grids = {2, 1};
  s.lead.density = 0.45;
  s.lead.syncopation = 0.3;
  // Wherever S occurs it has a C on both sides. IVCSCDCO is the one order with both S and D.
  s.form.orders = {"IVCVCSCO", "IVCVCDCO", "IVPCVPCSCO", "IVCBCCO", "IVCVCCO", "IVCSCDCO", "IDVCSCO"};
  s.mix.levelsLu = {-5.0, -7.0, -6.5, -6.0, -11.0};
  s.mix.sends = {0.1, 0.0, 0.22, 0.22, 0.28};
  s.mix.room = {.decaySeconds = 2.0, .damping = 0.35, .preDelayMs = 22, .width = 0.85};
  return s;
}

}  // namespace songs
