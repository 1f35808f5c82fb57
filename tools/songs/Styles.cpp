// The catalogue's styles, each written in its own file under styles/. Drum keys are General
// MIDI: 35/36 kicks, 37 side stick, 38/40 snares, 39 clap, 42 closed hat, 44 pedal hat, 46 open
// hat, 41-50 toms, 49 crash, 51/59 rides, 53 ride bell, 54 tambourine, 56 cowbell, 62-64 congas,
// 69 cabasa, 70 maracas, 75 claves, 76 wood block, 81 triangle, 82 shaker. Programs are General
// MIDI program numbers counted from 0.
#include <map>

#include "tools/songs/Style.h"

namespace songs {
namespace {

const std::map<std::string, Style>& Styles() {
  static const std::map<std::string, Style> styles = [] {
    std::map<std::string, Style> s;
    for (Style style : {HouseStyle(), PopStyle(), RockStyle(), FunkStyle(), HiphopStyle(), DnbStyle(), ChiptuneStyle(),
                        BalladStyle(), DiscoStyle(), SynthwaveStyle()}) {
      std::string name = style.name;
      s.emplace(std::move(name), std::move(style));
    }
    return s;
  }();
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
