#pragma once
// Singleton that is found or created on first read, and forgotten when its object is
// destroyed or the app quits (the next read searches or creates again).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/AutoCreateSingleton.h"

template <class T>
class MySingletonMonoAutoCreate : public engine::Component {
 public:
  [[nodiscard]] static T* Instance() {
    if (!_instance) _instance = FindOrCreateSingleton<T>();
    return _instance.Get();
  }

 protected:
  MySingletonMonoAutoCreate() = default;
  MySingletonMonoAutoCreate(const MySingletonMonoAutoCreate&) = default;

  void OnDestroy() override { _instance = nullptr; }
  void OnApplicationQuit() override { _instance = nullptr; }

 private:
  inline static engine::Ref<T> _instance;
};
