#pragma once
// One operation the console can run: its name, its parameter types and result, whether it
// needs an object to run on, and the call itself over converted arguments. Made from a
// function, a member function or a callable with one call signature; the parameter list and
// the result are deduced (ConsoleTypeOf.h).
#include <any>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "console/ConsoleType.h"
#include "console/ConsoleTypeOf.h"

namespace Fennic::GMConsole {

struct ConsoleMethod {
  std::string name;         // as registered; commands are looked up in lower case
  std::string description;  // one line for help
  bool isStatic = true;
  std::type_index owner = typeid(void);  // the class a member operation runs on
  std::vector<ConsoleType> parameters;
  std::string resultName = "void";
  // Runs the operation; `instance` points at an `owner` (ignored when static); `arguments`
  // hold one converted value per parameter. Returns the result's text, empty for void.
  std::function<std::string(void* instance, std::vector<std::any>& arguments)> invoke;
};

namespace detail {

template <class A>
decltype(auto) ArgumentAt(std::vector<std::any>& arguments, size_t index) {
  return std::any_cast<ConsoleStored<A>&>(arguments[index]);
}

template <class R, class... A, class Call, size_t... I>
std::string CallAndFormat(Call&& call, std::vector<std::any>& arguments, std::index_sequence<I...>) {
  if constexpr (std::is_void_v<R>) {
    call(ArgumentAt<A>(arguments, I)...);
    return {};
  } else {
    return ConsoleResultText(call(ArgumentAt<A>(arguments, I)...));
  }
}

template <class R, class... A>
ConsoleMethod Describe(std::string name, std::string description) {
  ConsoleMethod method;
  method.name = std::move(name);
  method.description = std::move(description);
  method.parameters = {ConsoleTypeOf<A>()...};
  if constexpr (!std::is_void_v<R>) method.resultName = ConsoleTypeOf<R>().name;
  return method;
}

template <class R, class... A, class Function>
ConsoleMethod StaticMethod(std::string name, std::string description, Function function) {
  ConsoleMethod method = Describe<R, A...>(std::move(name), std::move(description));
  method.invoke = [function = std::move(function)](void*, std::vector<std::any>& arguments) {
    return CallAndFormat<R, A...>(function, arguments, std::index_sequence_for<A...>{});
  };
  return method;
}

template <class R, class... A>
ConsoleMethod FromFunction(std::string name, std::string description, std::function<R(A...)> function) {
  return StaticMethod<R, A...>(std::move(name), std::move(description), std::move(function));
}

}  // namespace detail

// A static operation from a function pointer or a callable (a lambda) with one signature.
template <class R, class... A>
ConsoleMethod MakeConsoleMethod(std::string name, R (*function)(A...), std::string description = {}) {
  return detail::StaticMethod<R, A...>(std::move(name), std::move(description), function);
}
template <class Callable>
  requires requires { &Callable::operator(); }
ConsoleMethod MakeConsoleMethod(std::string name, Callable callable, std::string description = {}) {
  return detail::FromFunction(std::move(name), std::move(description), std::function(std::move(callable)));
}

// A member operation, run on an Object (C itself or a class derived from it).
template <class Object, class C, class R, class... A>
  requires std::is_base_of_v<C, Object>
ConsoleMethod MakeMemberMethod(std::string name, R (C::*member)(A...), std::string description = {}) {
  ConsoleMethod method = detail::Describe<R, A...>(std::move(name), std::move(description));
  method.isStatic = false;
  method.owner = typeid(Object);
  method.invoke = [member](void* instance, std::vector<std::any>& arguments) {
    Object* object = static_cast<Object*>(instance);
    const auto call = [&](auto&&... a) -> R { return (object->*member)(std::forward<decltype(a)>(a)...); };
    return detail::CallAndFormat<R, A...>(call, arguments, std::index_sequence_for<A...>{});
  };
  return method;
}
template <class Object, class C, class R, class... A>
  requires std::is_base_of_v<C, Object>
ConsoleMethod MakeMemberMethod(std::string name, R (C::*member)(A...) const, std::string description = {}) {
  ConsoleMethod method = detail::Describe<R, A...>(std::move(name), std::move(description));
  method.isStatic = false;
  method.owner = typeid(Object);
  method.invoke = [member](void* instance, std::vector<std::any>& arguments) {
    const Object* object = static_cast<const Object*>(instance);
    const auto call = [&](auto&&... a) -> R { return (object->*member)(std::forward<decltype(a)>(a)...); };
    return detail::CallAndFormat<R, A...>(call, arguments, std::index_sequence_for<A...>{});
  };
  return method;
}

}  // namespace Fennic::GMConsole
