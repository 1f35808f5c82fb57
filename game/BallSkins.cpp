/*
 * Turns a skin index into the asset path of its picture, mapping an out-of-range index to 0 first:
 * 7 gives ball_07.svg, 18 gives ball_00.svg.
 */
#include "game/BallSkins.h"

#include "engine/core/Log.h"

namespace BallSkins {

int IndexOrFirst(int index) {
  if (index >= 0 && index < kCount) return index;
  engine::Log::Warning("No ball skin ", index, "; showing the first one");
  return 0;
}

std::string Picture(int index) {
  const int skin = IndexOrFirst(index);
  return engine::Concat("art/balls/ball_", skin < 10 ? "0" : "", skin, ".svg");
}

std::vector<std::string> Pictures() {
  std::vector<std::string> all;
  for (int i = 0; i < kCount; ++i) all.push_back(Picture(i));
  return all;
}

}  // namespace BallSkins
