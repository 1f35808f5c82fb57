#pragma once
// The short name of a type as written in its declaration, without namespaces:
// TypeName<Orbrook::Utils::AnalyticService>() == "AnalyticService". Objects created on
// demand are named after their type with it.
#include <string>
#include <typeinfo>

namespace engine {

[[nodiscard]] std::string ShortTypeName(const std::type_info& type);

template <class T>
[[nodiscard]] std::string TypeName() {
  return ShortTypeName(typeid(T));
}

}  // namespace engine
