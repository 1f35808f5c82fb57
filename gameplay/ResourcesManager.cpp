#include "gameplay/ResourcesManager.h"

#include "engine/core/Log.h"

ResourcesManager::ResourcesManager() {
  for (int i = 0; i < kBallCount; ++i) ballList.push_back(engine::Concat("art/balls/ball_", i < 10 ? "0" : "", i, ".svg"));
}

const std::string& ResourcesManager::BallSprite(int index) const {
  static const std::string none;
  if (ballList.empty()) return none;
  if (index < 0 || index >= static_cast<int>(ballList.size())) {
    engine::Log::Warning("No ball skin ", index, "; showing the first one");
    return ballList.front();
  }
  return ballList[static_cast<size_t>(index)];
}
