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

}  // namespace BallSkins
