#pragma once
// Shared rule of the self-registering singletons: the first component of type T to be
// created becomes T::Instance(); a later one destroys its whole scene object at creation
// (at the end of that frame, so a subclass's own creation work still runs once on it).
// The instance reads as absent once its object is gone; nothing is ever searched or created.
//
// A subclass with creation work of its own overrides Awake and calls the base's first.
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

enum class SingletonSurvival { None, KeepInstance, KeepSelf };

template <class T, class Base, SingletonSurvival survival>
class SelfRegisteringSingleton : public Base {
 public:
  [[nodiscard]] static T* Instance() { return instance_.Get(); }
  static void SetInstance(T* value) { instance_ = value; }

 protected:
  SelfRegisteringSingleton() = default;
  SelfRegisteringSingleton(const SelfRegisteringSingleton&) = default;

  void Awake() override {
    if (instance_) {
      this->GetWorld().Destroy(this->GetGameObject());
    } else {
      instance_ = static_cast<T*>(this);
    }
    if constexpr (survival == SingletonSurvival::KeepInstance) {
      if (T* kept = instance_.Get()) kept->GetGameObject().DontDestroyOnLoad();
    } else if constexpr (survival == SingletonSurvival::KeepSelf) {
      this->GetGameObject().DontDestroyOnLoad();
    }
  }

 private:
  inline static engine::Ref<T> instance_;
};
