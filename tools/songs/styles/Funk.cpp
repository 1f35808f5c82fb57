// Funk: syncopated kicks and ghosted snares, a slap or finger bass that jumps octaves, clavinet
// and guitar chops on sevenths over modal vamps, horn stabs in the choruses.
#include "tools/songs/Style.h"

namespace songs {

// Collects the data for a syncopated style in a Style and returns it by value. The rhythm lists
// carry most of the character: fixed marks hold the beat while the variants move the marks around
// them. The harmony lists lean on few chords and a high seventh chance, and the lead is kept
// sparse with a density of 0.3. Which variant is used is decided by the reader of the Style.
Style FunkStyle() {
  Style s;
  s.name = "funk";
  s.swings = {0, 8, 14, 18};
  s.drums.kits = {0, 8, 32};
  // Every first-row pattern starts with x on slot 0, and every second-row pattern has x on 4 and
  // 12. Between them the second row varies its lighter marks: "....x..-.-..x..-" has dashes on 7,
  // 9 and 15. Keep the fixed slots when adding a variant, or the backbeat goes missing in some
  // songs.
  s.drums.voices = {
      {{36}, {"x..x...x..x.....", "x.........x..x..", "x..x..x...x.....", "x.x....x..x..2..", "x.....x.x..x....", "x..2..x...x..x.."}, 1},
      {{38}, {"....x..-.-..x..-", "....x.-.-...x.-.", ".-..x..-.-.-x..-", "....x..2.2..x..2", "....x.-..-..x-.-"}, 2},
      {{42}, {"xoxoxoxoxoxoxoxo", "x-x-x-x-x-x-x-x-", "xxoxxoxxxxoxxoxx", "x.x.x.x.x.x.x.x.", "xoxox3xoxoxox3xo"}, 1},
      {{46}, {"..............o.", "......o.......o.", "..3.......3...o."}, 2, 3},
      {{63, 62, 64, 56, 54, 75}, {"..3..3....3..3..", "3..3..3...3.3...", ".3.3...3.3.3...3"}, 3, 3, 0.6},
  };
  s.drums.fills = {"....s.s.s-sshhmm", "..........s-ssss", "........s.shs.hm", "............sshh", "......s.s.s.shml"};
  s.drums.fillSounds = "shm";
  s.bass.programs = {36, 37, 33, 34, 38};
  s.bass.verse = {"R..O.R.5..R.bR.O", "R.-R..O.R..R.5.b", "R..R.O..R-.R..O.", "R.O..R.O..R.5.Ob", "R--.R.O.-R..5.R.", "R..7.R..O..R.5.."};
  s.bass.chorus = {"R.OR.5.R7.R.bROb", "R.RO.R.OR.5R.O.b", "ROR.ROR.R5R.ROb.", "R.O.5.OR.R.O7.Rb"};
  s.bass.variation = 0.3;
  s.bass.approach = 0.6;
  // The first row lists a single program, so choosing that row also settles the sound; the other
  // two still leave a choice.
  s.harmony.comps = {
      {HarmonyKind::Block, {7}, {"..x.x..x.x..x.x.", "..x..x.x..x...x.", ".x.x..x..x.x..x.", "..x.3.x.3.x.3.x."}, 1, 3, 62, 68, 80, 44, 80},
      {HarmonyKind::Block, {27, 28, 26}, {"..x...x...x...x.", ".x..x..x.x..x..x", "..xx..x...xx..x.", "3.x.3.x.3.x.3.x."}, 1, 3, 62, 70, 78, 40, 82},
      {HarmonyKind::Block, {4, 5}, {"x..x..x...x.x...", "..x...x..3..x...", "x.....x.x..x..3."}, 1, 3, 60, 66, 84, 54, 78},
  };
  s.harmony.extras = {
      {HarmonyKind::Block, {61, 56, 62, 57}, {"x......x........", "..........x..x..", "x..x............", "......x.x......x"}, 3, 3, 66, 72, 74, 84, 92, 0.7},
      {HarmonyKind::Pad, {16, 17, 89}, {"x---------------", "x-------x-------"}, 2, 3, 62, 68, 62, 70, 60, 0.3},
  };
  s.harmony.seventhChance = 0.8;
  s.harmony.colourChance = 0.2;
  // Progressions need not have four numbers: "0 3" has two, so a reader must take the length from
  // the string and not assume it.
  s.harmony.verse = {"0 3 0 3", "0 0 3 4", "0 6 3 0", "0 3", "0 1 0 1", "0 6 0 6", "0 0 3 3", "0 4 0 3", "0 0 6 6", "0 3 6 3"};
  s.harmony.chorus = {"3 4 0 0", "3 3 0 0", "0 3 4 3", "6 3 0 0", "3 4 6 0", "1 4 0 0", "3 0 4 0"};
  s.harmony.bridge = {"3 4 5 4", "5 3 4 4", "2 5 3 4", "1 4 1 4", "3 3 4 4"};
  s.lead.programs = {65, 66, 61, 56, 4, 81, 27, 64};
  s.lead.counterPrograms = {56, 61, 11, 7, 26};
  s.lead.octave = 4;
  s.lead.grids = {1, 2};
  s.lead.density = 0.3;
  s.lead.syncopation = 0.4;
  s.lead.lowDegree = -2;
  s.lead.highDegree = 10;
  // S and D do not appear together except in IVDVCSCO, where D comes after the first V and S
  // before the last C.
  s.form.orders = {"IVCVCDCO", "IVCVCSCO", "IVVCVCBCO", "IVCSVCCO", "IVCVCCO", "IVDVCSCO", "ICVCDCO"};
  s.form.verseBars = {8, 12, 16};
  s.mix.levelsLu = {-5.0, -6.0, -7.5, -6.5, -11.0};
  s.mix.sends = {0.06, 0.0, 0.12, 0.14, 0.18};
  s.mix.room = {.decaySeconds = 1.1, .damping = 0.5, .preDelayMs = 10, .width = 0.7};
  return s;
}

}  // namespace songs
