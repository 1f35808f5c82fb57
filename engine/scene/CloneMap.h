#pragma once
// Pairs each original of an Instantiate call with its copy, so a copied component can point
// its references at the copies instead of the template.
#include <type_traits>
#include <unordered_map>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class CloneMap {
 public:
  void Add(const GameObject* original, GameObject* copy) { objects_[original] = copy; }
  void Add(const Component* original, Component* copy) { components_[original] = copy; }

  // The copy of `original` if it was part of the copied hierarchy, else `original` itself.
  template <class T>
  [[nodiscard]] T* Map(T* original) const {
    if (!original) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) {
      const auto it = components_.find(static_cast<const Component*>(original));
      return it == components_.end() ? original : dynamic_cast<T*>(it->second);
    } else {
      static_assert(std::is_same_v<std::remove_const_t<T>, GameObject>, "Map takes objects or components");
      const auto it = objects_.find(original);
      return it == objects_.end() ? original : it->second;
    }
  }
  template <class T>
  [[nodiscard]] Ref<T> Map(const Ref<T>& original) const {
    return Ref<T>(Map(original.Get()));
  }

 private:
  std::unordered_map<const GameObject*, GameObject*> objects_;
  std::unordered_map<const Component*, Component*> components_;
};

}  // namespace engine
