// The styles of the catalogue. Drum keys are General MIDI: 36 kick, 37 side stick, 38 snare,
// 39 clap, 42 closed hat, 44 pedal hat, 46 open hat, 49 crash, 51 ride, 54 tambourine,
// 70 maracas. Programs are General MIDI program numbers counted from 0.
#include "tools/songs/Style.h"

#include <map>

namespace songs {
namespace {

using HK = HarmonyKind;

// Progressions in scale degrees (0 = tonic); written for both major and minor keys, they
// give I-V-vi-IV style loops in major and i-VI-III-VII style loops in minor.
const std::vector<std::vector<int>> kPopLoops{{0, 4, 5, 3}, {0, 5, 3, 4}, {5, 3, 0, 4}, {0, 3, 5, 4}, {0, 2, 3, 4}};
const std::vector<std::vector<int>> kMinorLoops{{0, 5, 2, 6}, {0, 6, 5, 6}, {0, 3, 6, 2}, {0, 5, 3, 4}, {5, 6, 0, 0}};
const std::vector<std::vector<int>> kBridges{{3, 4, 5, 4}, {5, 3, 4, 4}, {3, 5, 1, 4}, {2, 5, 3, 4}};
const std::vector<std::vector<int>> kVamps{{0, 3, 0, 3}, {0, 0, 3, 4}, {0, 6, 3, 0}};

std::map<std::string, Style> BuildStyles() {
  std::map<std::string, Style> s;

  s["house"] = Style{
      .name = "house", .swing = 0,
      .drums = {{36, "x...x...x...x...", 1}, {39, "....x.......x...", 2}, {46, "..o...o...o...o.", 1},
                {42, "-.--.--.-.--.--.", 3}, {70, "-o-o-o-o-o-o-o-o", 3}},
      .fill = "........c.c.cccc",
      .bassProgram = 38, .bassVerse = "..R...R...R...R.", .bassChorus = "..R.O.R...R.O.Rb",
      .harmony = {{HK::Pad, 89, "x---------------", 1, 3, 64, 70, 40, 60},
                  {HK::Block, 0, "x..x..x...x..x..", 2, 3, 66, 88, 88, 84}},
      .sevenths = true, .leadProgram = 81, .leadOctave = 5, .leadGrid = 2, .leadDensity = 0.45,
      .counterProgram = 11,
      .progressions = kMinorLoops, .bridgeProgressions = kBridges};

  s["pop"] = Style{
      .name = "pop", .swing = 0,
      .drums = {{36, "x.......x.x.....", 1}, {38, "....x.......x...", 2}, {42, "o.o.o.o.o.o.o.o.", 1},
                {54, "....o.......o...", 3}},
      .fill = "........s.s.ssss",
      .bassProgram = 33, .bassVerse = "R-..R-R-R-..5-R-", .bassChorus = "R-R-R-R-R-R-5-O-",
      .harmony = {{HK::Block, 0, "x-------o---o---", 1, 3, 62, 86, 44, 76},
                  {HK::Pad, 48, "x---------------", 3, 3, 67, 70, 84, 62}},
      .leadProgram = 80, .leadOctave = 5, .leadGrid = 2, .leadDensity = 0.55,
      .counterProgram = 9,
      .progressions = kPopLoops, .bridgeProgressions = kBridges};

  s["rock"] = Style{
      .name = "rock", .swing = 0,
      .drums = {{36, "x.....x.x.......", 1}, {38, "....x.......x...", 2}, {42, "o.o.o.o.o.o.o.o.", 1, 2},
                {51, "o.o.o.o.o.o.o.o.", 3}},
      .fill = "........sshhmmll",
      .bassProgram = 34, .bassVerse = "R.R.R.R.R.R.R.R.", .bassChorus = "RRRRRRRRRRRRRRRR",
      .bassOctave = 2,
      .harmony = {{HK::Power, 30, "x.o.o.o.x.o.o.o.", 1, 2, 52, 74, 40, 80},
                  {HK::Power, 30, "x-------x-----o-", 3, 3, 52, 78, 40, 96},
                  {HK::Block, 48, "x---------------", 3, 3, 67, 64, 88, 60}},
      .leadProgram = 29, .leadOctave = 4, .leadGrid = 2, .leadDensity = 0.5,
      .counterProgram = 27,
      .progressions = {{0, 6, 3, 0}, {0, 3, 4, 3}, {5, 3, 0, 4}, {0, 4, 5, 3}},
      .bridgeProgressions = kBridges};

  s["funk"] = Style{
      .name = "funk", .swing = 14,
      .drums = {{36, "x..x...x..x.....", 1}, {38, "....x..-.-..x..-", 2}, {42, "xoxoxoxoxoxoxoxo", 1},
                {46, "..............o.", 3}},
      .fill = "....s.s.s-sshhmm",
      .bassProgram = 36, .bassVerse = "R..O.R.5..R.bR.O", .bassChorus = "R.OR.5.R7.R.bROb",
      .harmony = {{HK::Block, 7, "..x.x..x.x..x.x.", 1, 3, 64, 80, 76, 80},
                  {HK::Block, 61, "x......x........", 3, 3, 67, 78, 52, 92}},
      .sevenths = true, .leadProgram = 65, .leadOctave = 4, .leadGrid = 1, .leadDensity = 0.28,
      .counterProgram = 11,
      .progressions = kVamps, .bridgeProgressions = kBridges};

  s["hiphop"] = Style{
      .name = "hiphop", .swing = 36,
      .drums = {{36, "x......x..x.....", 1}, {38, "....x.......x...", 2}, {42, "o.o.o.o.o.o.o.o.", 1},
                {42, ".-.-.-.-.-.-.-.-", 3}, {46, "..............o.", 3}},
      .fill = "........s..s.ss.",
      .bassProgram = 38, .bassVerse = "R-------..R---5-", .bassChorus = "R-----R-..R---b-",
      .harmony = {{HK::Block, 4, "x-------x-------", 1, 3, 62, 84, 50, 74},
                  {HK::Pad, 89, "x---------------", 2, 3, 66, 62, 80, 56}},
      .sevenths = true, .leadProgram = 11, .leadOctave = 5, .leadGrid = 2, .leadDensity = 0.5,
      .counterProgram = 8,
      .progressions = {{0, 5, 3, 4}, {0, 3, 5, 4}, {5, 3, 0, 0}, {0, 0, 3, 3}},
      .bridgeProgressions = kBridges};

  s["dnb"] = Style{
      .name = "dnb", .swing = 0,
      .drums = {{36, "x.........x.....", 1}, {38, "....x.......x...", 2}, {38, "..-......-....-.", 3},
                {42, "o.o.o.o.o.o.o.o.", 1}, {51, "..o...o...o...o.", 3}},
      .fill = "....s.s.ssssssss",
      .bassProgram = 39, .bassVerse = "R-------R---5---", .bassChorus = "R-----R-R---5-b-",
      .bassOctave = 1,
      .harmony = {{HK::Pad, 94, "x---------------", 1, 3, 64, 74, 40, 60},
                  {HK::Arp, 81, "o.o.o.o.o.o.o.o.", 2, 3, 70, 64, 90, 60}},
      .leadProgram = 80, .leadOctave = 5, .leadGrid = 4, .leadDensity = 0.45,
      .counterProgram = 9,
      .progressions = kMinorLoops, .bridgeProgressions = kBridges};

  s["chiptune"] = Style{
      .name = "chiptune", .swing = 0,
      .drums = {{36, "x...x...x...x...", 1}, {38, "....x.......x...", 2}, {42, "o.o.o.o.o.o.o.o.", 2}},
      .fill = "........ssssssss",
      .bassProgram = 38, .bassVerse = "R.O.R.O.R.O.R.O.", .bassChorus = "R.O.R.O.5.O.R.Ob",
      .harmony = {{HK::Arp, 80, "oooooooooooooooo", 1, 3, 66, 70, 44, 64}},
      .leadProgram = 80, .leadOctave = 5, .leadGrid = 2, .leadDensity = 0.55,
      .counterProgram = 82,
      .progressions = {{0, 4, 5, 3}, {0, 3, 4, 4}, {5, 3, 4, 0}, {0, 5, 3, 4}},
      .bridgeProgressions = kBridges};

  s["ballad"] = Style{
      .name = "ballad", .swing = 0,
      .drums = {{37, "....x.......x...", 2, 2}, {36, "x.......x.......", 2}, {38, "....x.......x...", 3},
                {42, "o.o.o.o.o.o.o.o.", 3}},
      .fill = "............s.ss",
      .bassProgram = 35, .bassVerse = "R-------5-------", .bassChorus = "R-------R---5---",
      .harmony = {{HK::Broken, 0, "x.o.o.o.x.o.o.o.", 1, 3, 60, 92, 58, 74},
                  {HK::Pad, 49, "x---------------", 2, 3, 67, 70, 76, 58}},
      .leadProgram = 73, .leadOctave = 5, .leadGrid = 2, .leadDensity = 0.35,
      .counterProgram = 8,
      .progressions = {{0, 5, 3, 4}, {0, 2, 3, 4}, {5, 3, 0, 4}},
      .bridgeProgressions = kBridges};

  s["disco"] = Style{
      .name = "disco", .swing = 0,
      .drums = {{36, "x...x...x...x...", 1}, {39, "....x.......x...", 2}, {46, "..o...o...o...o.", 2},
                {42, "o-o-o-o-o-o-o-o-", 3}, {54, "....o.......o...", 3}},
      .fill = "........s.s.hmml",
      .bassProgram = 33, .bassVerse = "R.O.R.O.R.O.R.O.", .bassChorus = "R.O.R.O.5.O.R.O7",
      .harmony = {{HK::Block, 27, "..x...x...x...x.", 1, 3, 66, 74, 44, 76},
                  {HK::Block, 48, "x-------x-------", 3, 3, 67, 74, 84, 70}},
      .sevenths = true, .leadProgram = 61, .leadOctave = 5, .leadGrid = 2, .leadDensity = 0.45,
      .counterProgram = 11,
      .progressions = {{0, 3, 0, 3}, {5, 1, 4, 0}, {0, 5, 1, 4}, {0, 3, 5, 4}},
      .bridgeProgressions = kBridges};

  s["synthwave"] = Style{
      .name = "synthwave", .swing = 0,
      .drums = {{36, "x.......x.......", 1}, {36, "....x.......x...", 3}, {38, "....x.......x...", 2},
                {42, "-o-o-o-o-o-o-o-o", 2}},
      .fill = "........s.s.ssss",
      .bassProgram = 38, .bassVerse = "R.R.R.R.R.R.R.R.", .bassChorus = "RRRRRRRRRRRRRRRO",
      .harmony = {{HK::Pad, 90, "x-------x-------", 1, 3, 64, 76, 44, 62},
                  {HK::Arp, 81, "o.o.o.o.o.o.o.o.", 2, 3, 72, 62, 88, 58}},
      .leadProgram = 81, .leadOctave = 5, .leadGrid = 2, .leadDensity = 0.45,
      .counterProgram = 98,
      .progressions = kMinorLoops, .bridgeProgressions = kBridges};
  return s;
}

const std::map<std::string, Style>& Styles() {
  static const std::map<std::string, Style> styles = BuildStyles();
  return styles;
}

}  // namespace

const Style* FindStyle(const std::string& name) {
  auto it = Styles().find(name);
  return it == Styles().end() ? nullptr : &it->second;
}

std::vector<std::string> StyleNames() {
  std::vector<std::string> names;
  for (const auto& [name, style] : Styles()) names.push_back(name);
  return names;
}

}  // namespace songs
