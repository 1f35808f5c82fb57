/*
 * Describes C++ types to the console at compile time and turns values into text. ConsoleTypeOf
 * picks one branch per type and fills in the conversion that argument matching later calls; the
 * value it stores must have exactly the type ConsoleStored names, because std::any_cast does not
 * convert between types. ConsoleResultText makes a similar choice for results. In both chains the
 * order of the branches matters, since a type can satisfy more than one test.
 */
#pragma once
// Deduces the console's view of a C++ type (ConsoleTypeOf<T>), how an argument is read back
// out of a converted value (ConsoleStored<T>), and how a result becomes text
// (ConsoleResultText). Integers, floats, doubles, booleans, text, named enumerations
// (ConsoleEnum.h) and std::vector of these convert; any other type is kept as Other, which
// only a custom converter can fill.
#include <any>
#include <concepts>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "console/ConsoleEnum.h"
#include "console/ConsoleType.h"
#include "engine/core/TypeName.h"

namespace Fennic::GMConsole {

template <class T>
struct IsVector : std::false_type {};
// Matches a vector with any allocator; the type must already be free of const and references, as U
// is below.
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
concept TextLike = std::same_as<T, std::string> || std::same_as<T, std::string_view>;

// The type a converted argument holds for a parameter declared as T.
template <class T>
using ConsoleStored = std::conditional_t<std::is_same_v<std::remove_cvref_t<T>, std::string_view>, std::string,
                                         std::remove_cvref_t<T>>;

// Names go by size and sign, not by the C++ keyword, so `long` shows as "int" where it has 4 bytes
// and as "long" where it has 8.
template <class T>
std::string ConsoleIntegerName() {
  if constexpr (std::is_signed_v<T>) {
    if constexpr (sizeof(T) == 1) return "sbyte";
    else if constexpr (sizeof(T) == 2) return "short";
    else if constexpr (sizeof(T) == 4) return "int";
    else return "long";
  } else {
    if constexpr (sizeof(T) == 1) return "byte";
    else if constexpr (sizeof(T) == 2) return "ushort";
    else if constexpr (sizeof(T) == 4) return "uint";
    else return "ulong";
  }
}

template <class T>
ConsoleType ConsoleTypeOf() {
  using U = ConsoleStored<T>;
  ConsoleType type;
  // References and const are already stripped, and string_view has become std::string, so such
  // parameters share one key for custom converters.
  type.id = typeid(U);
  // Must come before the integer branch, because bool is an integral type too and would otherwise
  // refuse "true".
  if constexpr (std::is_same_v<U, bool>) {
    type.kind = ConsoleType::Kind::Boolean;
    type.name = "bool";
    type.fromText = [](std::string_view text, std::any& value) {
      bool parsed = false;
      if (!ConsoleText::ParseBool(text, parsed)) return false;
      value = parsed;
      return true;
    };
  } else if constexpr (std::is_integral_v<U> && !std::is_same_v<U, char>) {
    type.kind = ConsoleType::Kind::Integer;
    type.name = ConsoleIntegerName<U>();
    type.fromText = [](std::string_view text, std::any& value) {
      if constexpr (std::is_signed_v<U>) {
        long long parsed = 0;
        // The limits of U are checked before narrowing: for a short, "40000" is refused because
        // the maximum is 32767.
        if (!ConsoleText::ParseInteger(text, std::numeric_limits<U>::min(), std::numeric_limits<U>::max(), parsed)) {
          return false;
        }
        // The cast decides the type held by the std::any; storing the long long itself would make
        // the later any_cast to U throw.
        value = static_cast<U>(parsed);
      } else {
        unsigned long long parsed = 0;
        if (!ConsoleText::ParseUnsigned(text, std::numeric_limits<U>::max(), parsed)) return false;
        value = static_cast<U>(parsed);
      }
      return true;
    };
  } else if constexpr (std::is_floating_point_v<U>) {
    type.kind = ConsoleType::Kind::Real;
    type.name = std::is_same_v<U, float> ? "float" : "double";
    type.fromText = [](std::string_view text, std::any& value) {
      double parsed = 0;
      if (!ConsoleText::ParseReal(text, parsed)) return false;
      // "1e39" is a valid double but lies beyond the float range, so it is refused before the
      // narrowing cast. For double this test is always false.
      if (std::is_same_v<U, float> && (parsed > std::numeric_limits<float>::max() || parsed < -std::numeric_limits<float>::max())) {
        return false;
      }
      value = static_cast<U>(parsed);
      return true;
    };
  } else if constexpr (std::is_same_v<U, std::string>) {
    type.kind = ConsoleType::Kind::Text;
    type.name = "string";
    type.fromText = [](std::string_view text, std::any& value) {
      // Copies the text, so the value does not depend on the command line's storage. Any text
      // converts, so among overloads tried in order a string parameter takes "5" before a later
      // int one.
      value = std::string(text);
      return true;
    };
  } else if constexpr (NamedEnum<U>) {
    type.kind = ConsoleType::Kind::Enumeration;
    type.name = engine::TypeName<U>();
    for (const auto& [name, value] : ConsoleEnum<U>::values) type.enumNames.emplace_back(name);
    type.fromText = [](std::string_view text, std::any& value) {
      // Names are tried before numbers, and the first matching entry wins.
      for (const auto& [name, entry] : ConsoleEnum<U>::values) {
        if (ConsoleText::EqualsIgnoreCase(text, name)) {
          value = entry;
          return true;
        }
      }
      long long number = 0;
      if (!ConsoleText::ParseInteger(text, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(), number)) {
        return false;
      }
      // A number counts only if a listed entry has that value, so typed text cannot produce an
      // unnamed enumerator.
      for (const auto& [name, entry] : ConsoleEnum<U>::values) {
        if (static_cast<long long>(entry) == number) {
          value = entry;
          return true;
        }
      }
      return false;
    };
  } else if constexpr (IsVector<U>::value) {
    using E = typename U::value_type;
    // `fromText` stays empty, so a bare text does not become a one-element array; a list is needed
    // unless a custom converter takes it.
    type.kind = ConsoleType::Kind::Array;
    // Recursion handles nested vectors: std::vector<std::vector<int>> gets the name "int[][]".
    type.element = std::make_shared<const ConsoleType>(ConsoleTypeOf<E>());
    type.name = type.element->name + "[]";
    type.makeArray = [](std::vector<std::any>&& elements) {
      U array;
      array.reserve(elements.size());
      for (std::any& element : elements) array.push_back(std::any_cast<E>(std::move(element)));
      return std::any(std::move(array));
    };
  } else {
    // With `fromText` empty, matching goes straight to the custom converters, looked up by `id`.
    // Plain char also ends up here.
    type.kind = ConsoleType::Kind::Other;
    type.name = engine::TypeName<U>();
  }
  return type;
}

// A result as the console shows it: numbers in their shortest form, booleans as True and
// False, enumerations by name, arrays as a parenthesised list ("(1 2 3)"), other types
// through operator<< when they have one.
template <class R>
std::string ConsoleResultText(const R& result) {
  using U = std::remove_cvref_t<R>;
  // Tested before the integers, or std::to_string would show 1 and 0.
  if constexpr (std::is_same_v<U, bool>) {
    return result ? "True" : "False";
  } else if constexpr (std::is_integral_v<U> && !std::is_same_v<U, char>) {
    return std::to_string(result);
  } else if constexpr (std::is_floating_point_v<U>) {
    return ConsoleText::FormatReal(result);
  } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
    return std::string(std::string_view(result));
  } else if constexpr (NamedEnum<U>) {
    for (const auto& [name, value] : ConsoleEnum<U>::values) {
      if (value == result) return std::string(name);
    }
    // A value with no listed name is shown as its number.
    return std::to_string(static_cast<long long>(result));
  } else if constexpr (std::is_enum_v<U>) {
    return std::to_string(static_cast<long long>(result));
  } else if constexpr (IsVector<U>::value) {
    std::string out = "(";
    for (const auto& element : result) {
      if (out.size() > 1) out += ' ';
      // Elements are formatted by the same rules, so a nested vector appears as a list within the
      // list; an empty vector gives "()".
      out += ConsoleResultText(element);
    }
    return out + ")";
  } else if constexpr (requires(std::ostream& os) { os << result; }) {
    std::ostringstream out;
    out << result;
    return out.str();
  } else {
    // Without any way to print the value, its type name in angle brackets stands in, so the
    // operation still compiles and returns text.
    return "<" + engine::TypeName<U>() + ">";
  }
}

}  // namespace Fennic::GMConsole
