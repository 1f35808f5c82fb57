#pragma once
// The common base of the game's scripted objects. Their owner (the game controller, the
// screen manager) drives them through Init, UpdateGame and FixedUpdateGame while a run or a
// screen is active; the engine never calls these itself.
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

// A component reference looked up on the owning object on first read and kept while it
// lives; an absent one is looked up again on every read.
template <class T>
class ComponentCache {
 public:
  T* Get(const engine::GameObject& object) {
    if (!cached_) cached_ = object.GetComponent<T>();
    return cached_.Get();
  }
  void Set(T* component) { cached_ = component; }

 private:
  engine::Ref<T> cached_;
};

class MonoObjectGame : public engine::Component {
 public:
  virtual void Init() {}
  virtual void UpdateGame() {}
  virtual void FixedUpdateGame() {}

  // Destroys the whole scene object that carries this component (at the end of the frame).
  void SelfDestroy();

  [[nodiscard]] engine::Transform& cache_transform() { return GetTransform(); }
  // The object's 2D body; looked up again on every read while there is none.
  [[nodiscard]] engine::Rigidbody2D* cache_rigidbody2d() { return rigidbody2d_.Get(GetGameObject()); }
  void set_cache_rigidbody2d(engine::Rigidbody2D* body) { rigidbody2d_.Set(body); }
  // The object's UI rect, or nullptr when it has none.
  [[nodiscard]] engine::RectTransform* cache_recttransform() { return rectTransform_.Get(GetGameObject()); }

  // Cached lookup of another component of this object, for per-frame code.
  template <class T>
  T* Cached(ComponentCache<T>& cache) {
    return cache.Get(GetGameObject());
  }

 protected:
  MonoObjectGame() = default;
  // A copy looks its own components up again.
  MonoObjectGame(const MonoObjectGame& other) : engine::Component(other) {}

 private:
  ComponentCache<engine::Rigidbody2D> rigidbody2d_;
  ComponentCache<engine::RectTransform> rectTransform_;
};
