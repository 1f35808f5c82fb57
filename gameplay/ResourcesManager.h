#pragma once
// Holds the art the gameplay picks at run time: the pictures of the shop's ball skins.
#include <string>
#include <vector>

#include "framework/MySingletonMono.h"

class ResourcesManager : public MySingletonMono<ResourcesManager> {
 public:
  ResourcesManager();

  std::vector<std::string> ballList;  // asset paths, one per skin

  // The skin at `index`, or the first one when the index is out of range (a bad save).
  [[nodiscard]] const std::string& BallSprite(int index) const;
};
