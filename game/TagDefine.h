#pragma once
// Store keys shared by several parts of the game.
#include <string>

class TagDefine {
 public:
  // The player record, as one JSON text.
  static inline const std::string saveData = "saveData";
};
