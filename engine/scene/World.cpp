/*
 * Scene objects form trees held by shared pointers, while a flat list of raw component pointers
 * sets the order in which lifecycle steps run. A component enters that list through Register and
 * is gated by flags that Awaken, Enable and Disable set. The step loops walk the list by index, so
 * teardown only nulls slots. Destroy requests wait as weak references until FlushDestroyed carries
 * them out and may compact the list, which is why it must not be called from inside a step loop.
 * Cloning builds an inactive copy, passes its components the map of originals to copies, then
 * activates it.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/scene/CloneMap.h"

namespace engine {
namespace {

template <class Visit>
void VisitTree(GameObject& object, Visit&& visit) {
  visit(object);
  for (size_t i = 0; i < object.ChildCount(); ++i) VisitTree(object.Child(i), visit);
}

// Depth-first, parent before children. An inactive object ends the search of its whole branch,
// since nothing below it can be active in the hierarchy.
template <class Match>
GameObject* FindInTree(GameObject& object, const Match& match) {
  if (!object.ActiveInHierarchy()) return nullptr;
  if (match(object)) return &object;
  for (size_t i = 0; i < object.ChildCount(); ++i) {
    if (GameObject* found = FindInTree(object.Child(i), match)) return found;
  }
  return nullptr;
}

}  // namespace

World::World() = default;

World::~World() { DestroyAll(); }

// The reference stays valid when the owning vector reallocates, because the vector holds pointers
// and the object itself does not move. A child starts with its parent's activity, so one made
// under an inactive parent is inactive too.
GameObject& World::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_shared<GameObject>(*this, std::move(name));
  GameObject& created = *object;
  if (parent) {
    created.parent_ = parent;
    created.activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(object));
  } else {
    roots_.push_back(std::move(object));
  }
  return created;
}

GameObject& World::CloneTree(const GameObject& original, GameObject* parent, CloneMap& map) {
  GameObject& copy = CreateObject(original.name_, parent);
  copy.activeInHierarchy_ = false;  // no lifecycle step runs until the whole copy exists
  copy.activeSelf_ = original.activeSelf_;
  copy.tag_ = original.tag_;
  copy.transform_.CopyLocalFrom(original.transform_);
  map.Add(&original, &copy);
  for (const auto& component : original.components_) {
    if (component->destroyed_) continue;
    if (!component->cloner_) {
      // typeid on a reference to a polymorphic object gives the derived type, so the log names the
      // actual component class.
      const Component& uncopyable = *component;
      Log::Error("Instantiate: a ", typeid(uncopyable).name(), " on '", original.name_,
                 "' cannot be copied; the copy goes without it");
      continue;
    }
    std::shared_ptr<Component> clone = component->cloner_(*component);
    map.Add(component.get(), clone.get());
    copy.Attach(std::move(clone), component->cloner_);
  }
  for (const auto& child : original.children_) CloneTree(*child, &copy, map);
  return copy;
}

GameObject& World::Instantiate(const GameObject& original, GameObject* parent) {
  CloneMap map;
  GameObject& copy = CloneTree(original, parent, map);
  // A second pass, because a component may refer to one further along the tree: only now does the
  // map hold every copied object and component. Activation comes after it, so no copy wakes up
  // while still pointing into the original.
  VisitTree(copy, [&](GameObject& object) {
    for (const auto& component : object.components_) component->OnCloned(map);
  });
  copy.UpdateActivation((parent ? parent->activeInHierarchy_ : true) && copy.activeSelf_);
  return copy;
}

void World::Destroy(GameObject& object) {
  if (object.destroying_) return;
  // Marking the whole subtree makes a later Destroy of a descendant a no-op; it goes down with
  // this object.
  VisitTree(object, [](GameObject& o) { o.destroying_ = true; });
  destroyQueue_.push_back(object.weak_from_this());
}

void World::Destroy(Component& component) {
  if (component.destroyed_) return;
  // The same component can be queued twice before the flush; DestroyComponentNow ignores the
  // second entry.
  destroyComponentQueue_.push_back(component.weak_from_this());
}

// Roots are searched one after another, so a match deep under the first root wins over a second
// root that matches itself.
GameObject* World::Find(std::string_view name) const {
  for (const auto& root : roots_) {
    if (GameObject* found = FindInTree(*root, [&](const GameObject& o) { return o.Name() == name; })) return found;
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& root : roots_) {
    if (GameObject* found = FindInTree(*root, [&](const GameObject& o) { return o.CompareTag(tag); })) return found;
  }
  return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (const auto& root : roots_) {
    VisitTree(*root, [&](GameObject& o) {
      if (o.ActiveInHierarchy() && o.CompareTag(tag)) found.push_back(&o);
    });
  }
  return found;
}

// Counts inactive objects as well, unlike the searches above.
size_t World::ObjectCount() const {
  size_t count = 0;
  for (const auto& root : roots_) VisitTree(*root, [&](GameObject&) { ++count; });
  return count;
}

void World::Register(Component& component) {
  component.worldIndex_ = components_.size();
  components_.push_back(&component);
}

void World::Awaken(Component& component) {
  component.awake_ = true;
  component.Awake();
}

// pendingStarts_ equals the number of components that are live but not started. Enable and Disable
// must therefore be called only on an actual change of live_, or the count drifts.
void World::Enable(Component& component) {
  component.live_ = true;
  if (!component.started_) ++pendingStarts_;
  component.OnEnable();
}

void World::Disable(Component& component, bool stopRoutines) {
  component.live_ = false;
  if (!component.started_) --pendingStarts_;
  if (stopRoutines) routines_.StopAll(component);
  component.OnDisable();
}

// Index loops: the list may grow while a step runs (new components wait for the next step),
// and slots are only cleared, never moved, until FlushDestroyed.
void World::RunPendingStarts() {
  if (pendingStarts_ == 0) return;
  const size_t count = components_.size();
  for (size_t i = 0; i < count && pendingStarts_ > 0; ++i) {
    Component* c = components_[i];
    if (c && c->live_ && !c->started_) {
      // Both are settled before Start runs: if Start disables its own component, Disable sees it
      // as started and does not lower the count a second time.
      c->started_ = true;
      --pendingStarts_;
      c->Start();
    }
  }
}

void World::FixedUpdate() {
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c && c->live_ && c->started_) c->FixedUpdate();
  }
}

void World::Update() {
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c && c->live_ && c->started_) c->Update();
  }
}

void World::LateUpdate() {
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c && c->live_ && c->started_) c->LateUpdate();
  }
}

void World::BroadcastApplicationPause(bool paused) {
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    // No check of started_ here: a component that is enabled but still waiting for Start gets the
    // message too.
    if (c && c->live_) c->OnApplicationPause(paused);
  }
}

void World::BroadcastApplicationQuit() {
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c && c->live_) c->OnApplicationQuit();
  }
}

void World::DisableTree(GameObject& object) {
  object.activeInHierarchy_ = false;
  // Iterates over a copy, as OnDisable may change the object's own list; the copied pointers also
  // keep the components alive meanwhile.
  const auto components = object.components_;
  for (const auto& component : components) {
    if (component->live_) Disable(*component, true);
  }
  const auto children = object.children_;
  for (const auto& child : children) DisableTree(*child);
}

void World::DestroyTree(GameObject& object) {
  object.destroying_ = true;
  const auto components = object.components_;
  for (const auto& component : components) {
    // A tree can be torn down twice when a callback queues an object that is then destroyed
    // directly. Skipping finished components avoids a second OnDestroy and a write through a
    // worldIndex_ that compaction no longer updates.
    if (component->destroyed_) continue;
    if (component->awake_) component->OnDestroy();
    component->destroyed_ = true;
    routines_.ForgetOwner(*component);
    components_[component->worldIndex_] = nullptr;
    ++nullSlots_;
  }
  const auto children = object.children_;
  for (const auto& child : children) DestroyTree(*child);
}

void World::DestroyNow(GameObject& object) {
  const std::shared_ptr<GameObject> keep = object.shared_from_this();
  // The whole tree is disabled first, so every OnDisable in it comes before the first OnDestroy.
  // `keep` holds the object once its parent or the root list lets go of it.
  DisableTree(object);
  DestroyTree(object);
  auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
  std::erase_if(siblings, [&](const auto& o) { return o.get() == &object; });
  object.parent_ = nullptr;
}

void World::DestroyComponentNow(Component& component) {
  if (component.destroyed_) return;
  const std::shared_ptr<Component> keep = component.shared_from_this();
  if (component.live_) Disable(component, true);
  if (component.awake_) component.OnDestroy();
  component.destroyed_ = true;
  routines_.ForgetOwner(component);
  components_[component.worldIndex_] = nullptr;
  ++nullSlots_;
  auto& owned = component.gameObject_->components_;
  std::erase_if(owned, [&](const auto& c) { return c.get() == &component; });
}

void World::FlushDestroyed() {
  // Callbacks may queue more destruction, so this repeats until both queues are empty. Each batch
  // is moved out first, since adding to a vector while iterating over it would invalidate the
  // loop.
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    const auto components = std::move(destroyComponentQueue_);
    destroyComponentQueue_.clear();
    for (const auto& weak : components) {
      if (auto component = weak.lock()) DestroyComponentNow(*component);
    }
    const auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (const auto& weak : objects) {
      if (auto object = weak.lock()) DestroyNow(*object);
    }
  }
  // Squeeze out the empty slots once they are a good share of the list.
  if (nullSlots_ > 64 && nullSlots_ * 4 > components_.size()) {
    // With 65 empty slots, a list of 200 is compacted (260 > 200) but one of 300 is not. Erasing
    // keeps the run order, and each worldIndex_ must then be rewritten to match its new slot.
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->worldIndex_ = i;
    nullSlots_ = 0;
  }
}

void World::DestroyAllExceptPersistent() {
  FlushDestroyed();
  const auto roots = roots_;
  for (const auto& root : roots) {
    // Only the flag on the root counts; children share its fate.
    if (!root->persistent_) DestroyNow(*root);
  }
  FlushDestroyed();
  services_.Clear();
}

void World::DestroyAll() {
  FlushDestroyed();
  // OnDestroy may create new roots, hence another round until none are left. Persistent objects go
  // too.
  while (!roots_.empty()) {
    const auto roots = roots_;
    for (const auto& root : roots) DestroyNow(*root);
    FlushDestroyed();
  }
  services_.Clear();
}

// These shortcuts act on the world the object itself belongs to.
void Destroy(GameObject& object) { object.GetWorld().Destroy(object); }

void Destroy(Component& component) { component.GetWorld().Destroy(component); }

GameObject& Instantiate(const GameObject& original, GameObject* parent) {
  return original.GetWorld().Instantiate(original, parent);
}

}  // namespace engine
