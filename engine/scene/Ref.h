#pragma once
// A weak reference to a scene object or a component: a value that reads as absent (null)
// once the object it names has been destroyed, like a generation-checked id.
//
//   engine::Ref<BasketControl> basket = &someBasket;
//   if (basket) basket->Init();
#include <cstddef>
#include <memory>

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: null converts implicitly, like a pointer
  Ref(T* object) {        // NOLINT: so that `Ref<T> r = this;` reads naturally
    if (object) {
      if (auto owner = object->weak_from_this().lock()) ptr_ = std::shared_ptr<T>(owner, object);
    }
  }

  [[nodiscard]] T* Get() const { return ptr_.lock().get(); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  [[nodiscard]] bool IsAbsent() const { return Get() == nullptr; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  std::weak_ptr<T> ptr_;
};

}  // namespace engine
