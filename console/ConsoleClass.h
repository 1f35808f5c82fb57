#pragma once
// A class as the console sees it, written out by hand since C++ has no reflection: its name
// and its operations, static and member. A provider registers one (ConsoleCommands::
// AddCommandProvider), and its static operations are also reachable as "Class.Method".
//
//   const ConsoleClass& type = ConsoleClass::Of<Tester>("Tester")
//       .Member("stars", &Tester::SetStars, "set the star total")
//       .Static("songs", &Tester::SongCount);
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "console/ConsoleMethod.h"

namespace Fennic::GMConsole {

class ConsoleClass {
 public:
  template <class T>
  class Builder;

  template <class T>
  [[nodiscard]] static Builder<T> Of(std::string name);

  // A class with no operations (or only those added later with Add).
  ConsoleClass(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

  ConsoleClass& Add(ConsoleMethod method) {
    methods_.push_back(std::move(method));
    return *this;
  }

  [[nodiscard]] const std::string& Name() const { return name_; }
  [[nodiscard]] std::type_index Type() const { return type_; }
  [[nodiscard]] const std::vector<ConsoleMethod>& Methods() const { return methods_; }

 private:
  std::string name_;
  std::type_index type_;
  std::vector<ConsoleMethod> methods_;
};

// Member operations are checked against T when they are added.
template <class T>
class ConsoleClass::Builder {
 public:
  explicit Builder(std::string name) : class_(std::move(name), typeid(T)) {}

  template <class Function>
  Builder& Static(std::string name, Function function, std::string description = {}) {
    class_.Add(MakeConsoleMethod(std::move(name), std::move(function), std::move(description)));
    return *this;
  }
  template <class MemberPointer>
    requires std::is_member_function_pointer_v<MemberPointer>
  Builder& Member(std::string name, MemberPointer member, std::string description = {}) {
    class_.Add(MakeMemberMethod<T>(std::move(name), member, std::move(description)));
    return *this;
  }

  operator ConsoleClass() const { return class_; }  // NOLINT(google-explicit-constructor)

 private:
  ConsoleClass class_;
};

template <class T>
ConsoleClass::Builder<T> ConsoleClass::Of(std::string name) {
  return Builder<T>(std::move(name));
}

}  // namespace Fennic::GMConsole
