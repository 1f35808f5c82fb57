#pragma once
// One remote override of a song's lock: `lockby` replaces the built-in value of song `pos`.
#include <string>

class ClassLockBy {
 public:
  std::string name;  // a label, only logged
  int pos = 0;
  int lockby = 0;
};
