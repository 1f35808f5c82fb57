#pragma once
// The service kit's scene singleton (analytics, Firebase, start-up): found or created on the
// first read of Instance(). instance() does the same, but only while the game is running.
#include "engine/core/App.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/ServiceSingleton.h"

namespace Orbrook::Utils {

template <class T>
class SingletonMono : public engine::Component {
 public:
  [[nodiscard]] static T* Instance() {
    if (!singleton) singleton = FindOrCreateServiceSingleton<T>();
    return singleton.Get();
  }
  [[nodiscard]] static T* instance() {
    if (!engine::App::Current()) return nullptr;
    return Instance();
  }
  [[nodiscard]] static bool IsInstanceValid() { return static_cast<bool>(singleton); }

 protected:
  SingletonMono() = default;
  SingletonMono(const SingletonMono&) = default;

 private:
  inline static engine::Ref<T> singleton;
};

}  // namespace Orbrook::Utils
