/*
 * Copies the ball skins' picture paths into a list in index order and looks them up.
 */
#include "gameplay/ResourcesManager.h"

#include "game/BallSkins.h"

ResourcesManager::ResourcesManager() {
  for (int i = 0; i < BallSkins::kCount; ++i) ballList.push_back(BallSkins::Picture(i));
}

const std::string& ResourcesManager::BallSprite(int index) const {
  // Static because the method returns a reference.
  static const std::string none;
  if (ballList.empty()) return none;
  return ballList[static_cast<size_t>(BallSkins::IndexOrFirst(index))];
}
