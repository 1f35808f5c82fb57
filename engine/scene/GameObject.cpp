/*
 * Keeps the object tree and turns changes in it into component callbacks. SetActive, SetParent and
 * Attach work out whether the object and its ancestors are active, then ask the World to awaken,
 * enable or disable components. Callbacks may change the same flags and lists, so activation walks
 * copies and reads the flags again after Awake.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, GameObject* parent) {
  World& world = parent ? parent->GetWorld() : App::Current()->GetWorld();
  return world.CreateObject(std::move(name), parent);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  UpdateActivation(parentActive && active);
}

void GameObject::UpdateActivation(bool activeNow) {
  if (activeNow == activeInHierarchy_ || destroying_) return;
  // Set before the callbacks, so that code asking ActiveInHierarchy or calling SetActive from one
  // of them sees the new state.
  activeInHierarchy_ = activeNow;
  // Copies: a callback may add components or children, which join at the next change.
  const auto components = components_;
  for (const auto& component : components) {
    if (component->destroyed_) continue;
    if (activeNow) {
      if (!component->awake_) world_->Awaken(*component);
      // Awake may have switched the object off again.
      if (component->enabled_ && !component->live_ && activeInHierarchy_) world_->Enable(*component);
    } else if (component->live_) {
      world_->Disable(*component, true);
    }
  }
  const auto children = children_;
  // The flag is read again because a callback may have switched this object back. A child moved
  // away meanwhile is skipped, as SetParent has already updated it for its new parent.
  for (const auto& child : children) {
    if (child->parent_ == this) child->UpdateActivation(activeInHierarchy_ && child->activeSelf_);
  }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Either case would close a loop in the parent chain, and walks such as IsChildOf would never
  // end.
  if (parent == this || (parent && parent->IsChildOf(*this))) {
    Log::Error("Cannot put '", name_, "' under its own descendant '", parent->name_, "'");
    return;
  }
  if (parent && parent->world_ != world_) {
    Log::Error("Cannot put '", name_, "' under an object of another world");
    return;
  }
  // Read before the links change, since all three are computed through the current ancestors.
  const Vec3 position = transform_.Position();
  const float rotation = transform_.Rotation();
  const Vec3 scale = transform_.LossyScale();

  auto& from = parent_ ? parent_->children_ : world_->roots_;
  const auto it = std::find_if(from.begin(), from.end(), [this](const auto& o) { return o.get() == this; });
  std::shared_ptr<GameObject> self = *it;
  from.erase(it);
  (parent ? parent->children_ : world_->roots_).push_back(std::move(self));
  parent_ = parent;

  if (worldPositionStays) {
    transform_.SetPosition(position);
    transform_.SetRotation(rotation);
    // World scale 2 under a parent of scale 4 gives local 0.5, and 4 * 0.5 is 2 again. An axis
    // where the parent's scale is 0 cannot be divided and takes the world scale as it is.
    const Vec3 parentScale = parent ? parent->transform_.LossyScale() : Vec3::One();
    transform_.SetLocalScale({parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                              parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                              parentScale.z != 0 ? scale.z / parentScale.z : scale.z});
  }
  // Done last, so callbacks find the object in its new place.
  UpdateActivation((parent ? parent->activeInHierarchy_ : true) && activeSelf_);
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty()) {
    // For "Panel/Button" the slash is at 5: "Panel" is matched now and "Button" is left for the
    // next round. Without a slash the whole rest is the last name. An empty path never gets here
    // and returns this object.
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const auto it = std::find_if(current->children_.begin(), current->children_.end(),
                                 [&](const auto& c) { return c->name_ == part; });
    if (it == current->children_.end()) return nullptr;
    current = it->get();
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_) {
    if (o == &ancestor) return true;
  }
  return false;
}

void GameObject::DontDestroyOnLoad() {
  GameObject* root = this;
  while (root->parent_) root = root->parent_;
  root->persistent_ = true;
}

bool GameObject::SurvivesSceneLoad() const {
  const GameObject* root = this;
  while (root->parent_) root = root->parent_;
  return root->persistent_;
}

void GameObject::Attach(std::shared_ptr<Component> component, Component::Cloner cloner) {
  Component& added = *component;
  added.gameObject_ = this;
  added.cloner_ = cloner;
  components_.push_back(std::move(component));
  world_->Register(added);
  if (!activeInHierarchy_ || destroying_) return;
  world_->Awaken(added);
  // Awake may have disabled or destroyed the component or switched the object off, so each is
  // tested again before OnEnable.
  if (added.enabled_ && !added.live_ && activeInHierarchy_ && !added.destroyed_) world_->Enable(added);
}

}  // namespace engine
