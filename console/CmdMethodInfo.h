#pragma once
// One registered operation: the object it runs on (empty for a static operation) and the
// operation itself.
#include <memory>
#include <typeindex>

#include "console/ConsoleMethod.h"

namespace Fennic::GMConsole {

// An object for member operations to run on, with its type, so that an operation is never
// run on an object of another class.
struct ConsoleTarget {
  std::shared_ptr<void> object;
  std::type_index type = typeid(void);

  template <class T>
  [[nodiscard]] static ConsoleTarget Of(std::shared_ptr<T> object) {
    return {std::move(object), typeid(T)};
  }
  explicit operator bool() const { return object != nullptr; }
};

struct CmdMethodInfo {
  ConsoleTarget instance;
  std::shared_ptr<const ConsoleMethod> methodInfo;
};

}  // namespace Fennic::GMConsole
