#pragma once
// The wrapper under which the downloaded override list is read: {"array": [...]}.
#include <vector>

#include "game/ClassLockBy.h"

class ClassLockByParent {
 public:
  std::vector<ClassLockBy> array;
};
