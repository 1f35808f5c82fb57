#pragma once
// Owns every scene object and runs their components' lifecycle steps in the order the App
// asks for. Components run in the order they were added.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneServices.h"

namespace engine {

class World {
 public:
  World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Copies `original` with its children and components (templates are inactive objects, so
  // the copy is too until activated). Lifecycle steps of the copy run once it is complete.
  GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);

  // Deferred to the end of the frame.
  void Destroy(GameObject& object);
  void Destroy(Component& component);

  // Active objects only, like a player would see them.
  [[nodiscard]] GameObject* Find(std::string_view name) const;
  [[nodiscard]] GameObject* FindWithTag(std::string_view tag) const;
  [[nodiscard]] std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const;

  [[nodiscard]] size_t RootCount() const { return roots_.size(); }
  [[nodiscard]] GameObject& Root(size_t index) const { return *roots_.at(index); }
  [[nodiscard]] size_t ObjectCount() const;
  [[nodiscard]] RoutineScheduler& Routines() { return routines_; }
  // The services of the scene being played; emptied when it unloads (after its objects).
  [[nodiscard]] SceneServices& Services() { return services_; }
  [[nodiscard]] const SceneServices& Services() const { return services_; }

  // Frame steps, called by the App.
  void RunPendingStarts();
  void FixedUpdate();
  void Update();
  void LateUpdate();
  void FlushDestroyed();
  void BroadcastApplicationPause(bool paused);
  void BroadcastApplicationQuit();
  // Scene loads destroy everything not marked to survive; shutdown destroys everything.
  void DestroyAllExceptPersistent();
  void DestroyAll();

 private:
  friend class GameObject;
  friend class Component;

  void Register(Component& component);
  void Awaken(Component& component);
  void Enable(Component& component);
  void Disable(Component& component, bool stopRoutines);
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void DisableTree(GameObject& object);
  void DestroyTree(GameObject& object);
  GameObject& CloneTree(const GameObject& original, GameObject* parent, class CloneMap& map);

  std::vector<std::shared_ptr<GameObject>> roots_;
  std::vector<Component*> components_;  // every component, in order of creation; null once gone
  size_t nullSlots_ = 0;
  size_t pendingStarts_ = 0;
  std::vector<std::weak_ptr<GameObject>> destroyQueue_;
  std::vector<std::weak_ptr<Component>> destroyComponentQueue_;
  RoutineScheduler routines_;
  SceneServices services_;  // emptied by the destroy calls, after the objects that use it
};

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> found;
  for (Component* component : components_) {
    if (!component || component->destroyed_) continue;
    if (!includeInactive && !component->GetGameObject().ActiveInHierarchy()) continue;
    if (auto* match = dynamic_cast<T*>(component)) found.push_back(match);
  }
  return found;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (Component* component : components_) {
    if (!component || component->destroyed_) continue;
    if (!includeInactive && !component->GetGameObject().ActiveInHierarchy()) continue;
    if (auto* match = dynamic_cast<T*>(component)) return match;
  }
  return nullptr;
}

// Shortcuts on the running App's world.
void Destroy(GameObject& object);
void Destroy(Component& component);
GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);

}  // namespace engine
