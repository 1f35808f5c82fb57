/*
 * Caches one component per T: Instance() searches for it or creates it while the cached reference
 * is empty, and returns the cached one otherwise.
 */
#pragma once
// The cross-promotion kit's copy of the service singleton; instance() equals Instance().
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/ServiceSingleton.h"

namespace Orbrook::CrossPromotion {

template <class T>
class SingletonCpro : public engine::Component {
 public:
  [[nodiscard]] static T* Instance() {
    if (!singleton) singleton = FindOrCreateServiceSingleton<T>();
    return singleton.Get();
  }
  [[nodiscard]] static T* instance() { return Instance(); }
  // Neither searches nor creates, so false can also mean that Instance() has not been read yet.
  [[nodiscard]] static bool IsInstanceValid() { return static_cast<bool>(singleton); }

 protected:
  SingletonCpro() = default;
  SingletonCpro(const SingletonCpro&) = default;

 private:
  inline static engine::Ref<T> singleton;
};

}  // namespace Orbrook::CrossPromotion
