/*
 * Swaps scenes by emptying the world and running the builder stored for an index; LoadScene only
 * records the index, so the last valid request before ProcessPendingLoad wins.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

void SceneManager::Register(int index, std::string name, Builder build) {
  scenes_[index] = Scene{std::move(name), std::move(build)};
}

bool SceneManager::LoadScene(int index) {
  if (!scenes_.contains(index)) {
    Log::Error("Scene ", index, " does not exist");
    return false;
  }
  pending_ = index;
  return true;
}

bool SceneManager::LoadSceneNow(int index) {
  const auto it = scenes_.find(index);
  if (it == scenes_.end()) {
    Log::Error("Scene ", index, " does not exist");
    return false;
  }
  // Cleared before the teardown and the build, so a LoadScene made during either stays pending for
  // the next ProcessPendingLoad.
  pending_.reset();
  world_.DestroyAllExceptPersistent();
  // Set before the build, so a builder already sees the new index.
  active_ = index;
  ++loads_;
  it->second.build(world_);
  return true;
}

void SceneManager::ProcessPendingLoad() {
  if (!pending_) return;
  const int index = *pending_;
  LoadSceneNow(index);
}

std::string SceneManager::ActiveSceneName() const {
  const auto it = scenes_.find(active_);
  return it == scenes_.end() ? std::string() : it->second.name;
}

}  // namespace engine
