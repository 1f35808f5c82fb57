#pragma once
// A scene object: a name, a tag, an active flag, a place in the hierarchy, a transform and
// components. Objects are created and destroyed through their World (or the shortcuts
// GameObject::Create and engine::Destroy, which use the running App's world); destruction
// takes effect at the end of the frame.
//
// An object is active in the hierarchy when it and all its parents are active; components
// of inactive objects get no callbacks. Turning an object on runs Awake (first time) and
// OnEnable on its components and those of its active children, parents first.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

class World;

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  // Use World::CreateObject; public only so the world can make_shared it.
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // Creates an object in the running App's world.
  static GameObject& Create(std::string name, GameObject* parent = nullptr);

  [[nodiscard]] const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  [[nodiscard]] bool ActiveSelf() const { return activeSelf_; }
  [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  [[nodiscard]] GameObject* Parent() const { return parent_; }
  // Moves the object under `parent` (nullptr: to the root). With `worldPositionStays` its
  // world position is kept, else its local values are.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  [[nodiscard]] size_t ChildCount() const { return children_.size(); }
  [[nodiscard]] GameObject& Child(size_t index) const { return *children_.at(index); }
  // Finds a descendant by a path of names, "Panel/Button/Label"; nullptr when absent.
  [[nodiscard]] GameObject* FindChild(std::string_view path) const;
  [[nodiscard]] bool IsChildOf(const GameObject& ancestor) const;

  [[nodiscard]] Transform& GetTransform() { return transform_; }
  [[nodiscard]] const Transform& GetTransform() const { return transform_; }
  [[nodiscard]] World& GetWorld() const { return *world_; }

  // Marks the object (or, for a child, its root) to survive scene loads.
  void DontDestroyOnLoad();
  [[nodiscard]] bool SurvivesSceneLoad() const;
  // True from Destroy until the object is gone.
  [[nodiscard]] bool IsDestroying() const { return destroying_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args);

  template <class T>
  [[nodiscard]] T* GetComponent() const;
  // This object first, then its descendants depth-first; inactive ones only when asked.
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] T* GetComponentInParent() const;

  [[nodiscard]] size_t ComponentCount() const { return components_.size(); }
  [[nodiscard]] Component& ComponentAt(size_t index) const { return *components_.at(index); }

 private:
  friend class World;

  void Attach(std::shared_ptr<Component> component, Component::Cloner cloner);
  void UpdateActivation(bool activeNow);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool stopAtFirst) const;

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  GameObject* parent_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  Transform transform_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  bool destroying_ = false;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  auto component = std::make_shared<T>(std::forward<Args>(args)...);
  T& added = *component;
  Component::Cloner cloner = nullptr;
  if constexpr (std::is_copy_constructible_v<T>) {
    cloner = [](const Component& original) -> std::shared_ptr<Component> {
      return std::make_shared<T>(static_cast<const T&>(original));
    };
  }
  Attach(std::move(component), cloner);
  return added;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& component : components_) {
    if (auto* match = dynamic_cast<T*>(component.get())) return match;
  }
  return nullptr;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool stopAtFirst) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& component : components_) {
    if (auto* match = dynamic_cast<T*>(component.get())) {
      out.push_back(match);
      if (stopAtFirst) return;
    }
  }
  for (const auto& child : children_) {
    child->CollectInChildren(out, includeInactive, stopAtFirst);
    if (stopAtFirst && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> found;
  CollectInChildren(found, includeInactive, true);
  return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  CollectInChildren(found, includeInactive, false);
  return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (T* match = o->GetComponent<T>()) return match;
  }
  return nullptr;
}

}  // namespace engine
