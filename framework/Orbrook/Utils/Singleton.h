#pragma once
// A plain (non-component) singleton, made with T's default constructor on first read and
// kept for the life of the process.
#include <memory>

namespace Orbrook::Utils {

template <class T>
class Singleton {
 public:
  [[nodiscard]] static T* Instance() {
    if (!singleton) singleton = std::make_unique<T>();
    return singleton.get();
  }

 protected:
  Singleton() = default;

 private:
  inline static std::unique_ptr<T> singleton;
};

}  // namespace Orbrook::Utils
