#pragma once
// Singleton found or created on first read and kept across scene loads. A second component
// destroys its own object at creation; a component never registers itself.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "framework/AutoCreateSingleton.h"

template <class T>
class MySingletonPersistentAutoCreate : public engine::Component {
 public:
  [[nodiscard]] static T* Instance() {
    if (!_instance) {
      _instance = FindOrCreateSingleton<T>();
      if (T* kept = _instance.Get()) kept->GetGameObject().DontDestroyOnLoad();
    }
    return _instance.Get();
  }

 protected:
  MySingletonPersistentAutoCreate() = default;
  MySingletonPersistentAutoCreate(const MySingletonPersistentAutoCreate&) = default;

  void Awake() override {
    if (_instance) GetWorld().Destroy(GetGameObject());
  }

 private:
  inline static engine::Ref<T> _instance;
};
