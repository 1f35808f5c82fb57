#pragma once
// --keys LIST: key presses sent to the game one after another, as a player at the keyboard
// would (to draw a screen with its focus ring, or to try a walk by keys): the first 0.3 s
// after the start, then one every 0.1 s, each pressed and let go in one frame. Names, comma
// separated: up, down, left, right, tab, enter, space, escape, or a letter.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"

namespace engine {
class App;
}

namespace app {

class KeyScript {
 public:
  static constexpr double kFirstAt = 0.3;
  static constexpr double kEvery = 0.1;

  // The keys of `list`, or none with `error` saying which name is unknown.
  [[nodiscard]] static std::optional<std::vector<engine::Key>> Parse(std::string_view list, std::string& error);
  // Sends them on the App's unscaled clock.
  static void Attach(engine::App& app, std::vector<engine::Key> keys);
};

}  // namespace app
