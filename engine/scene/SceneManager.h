#pragma once
// Scenes are built in code: each index has a function that creates its objects. Loading a
// scene takes effect at the end of the frame: every object not marked to survive loads is
// destroyed, then the new scene is built.
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

class World;

class SceneManager {
 public:
  using Builder = std::function<void(World&)>;

  explicit SceneManager(World& world) : world_(world) {}

  void Register(int index, std::string name, Builder build);
  // Deferred to the end of the frame; an unknown index logs an error and changes nothing.
  bool LoadScene(int index);
  // Builds a scene at once (start-up).
  bool LoadSceneNow(int index);
  // Called by the App at the end of every frame.
  void ProcessPendingLoad();

  [[nodiscard]] int ActiveSceneIndex() const { return active_; }
  [[nodiscard]] std::string ActiveSceneName() const;
  [[nodiscard]] bool LoadPending() const { return pending_.has_value(); }
  [[nodiscard]] int LoadCount() const { return loads_; }

 private:
  struct Scene {
    std::string name;
    Builder build;
  };

  World& world_;
  std::map<int, Scene> scenes_;
  std::optional<int> pending_;
  int active_ = -1;
  int loads_ = 0;
};

}  // namespace engine
