#pragma once
// The names of an enumeration, for the console: a command may take or return it by name.
// Specialise ConsoleEnum<E> with `values`, an array of {name, value} pairs:
//
//   template <> struct Fennic::GMConsole::ConsoleEnum<Item_Source> {
//     static constexpr std::array<std::pair<std::string_view, Item_Source>, 8> values{{{"Songlist", ...}}};
//   };
//
// An enumeration without names is a type the console cannot convert (never matched).
#include <string_view>
#include <type_traits>
#include <utility>

namespace Fennic::GMConsole {

// Unnamed by default.
template <class E>
struct ConsoleEnum {};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { ConsoleEnum<E>::values; };

}  // namespace Fennic::GMConsole
