#include "engine/core/AppReset.h"

#include <vector>

namespace engine {
namespace {

// Made on first use, so declarations in any file's static initialisation find it.
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}

}  // namespace

AppReset::AppReset(std::function<void()> forget) { Resets().push_back(std::move(forget)); }

void AppReset::RunAll() {
  for (const auto& forget : Resets()) forget();
}

}  // namespace engine
