#pragma once
// What the console knows of one parameter type of a command, without reflection: a kind, the
// name help shows, the C++ type a converted value holds, and the standard conversion from
// text. ConsoleTypeOf<T>() (ConsoleTypeOf.h) builds it from the C++ type.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Fennic::GMConsole {

struct ConsoleType {
  enum class Kind { Integer, Real, Boolean, Text, Enumeration, Array, Other };

  Kind kind = Kind::Other;
  std::string name;                   // as help shows it: "int", "float", "Item_Source", "int[]"
  std::type_index id = typeid(void);  // what a converted value holds (custom converters key on it)
  // The standard conversion from text; empty for arrays and for types without one (Other).
  std::function<bool(std::string_view text, std::any& value)> fromText;
  // Arrays: the element type, and how the converted elements become the array value.
  std::shared_ptr<const ConsoleType> element;
  std::function<std::any(std::vector<std::any>&& elements)> makeArray;
  // Enumerations: the names a text may use.
  std::vector<std::string> enumNames;
};

// The standard text conversions (the spellings a tester may type).
namespace ConsoleText {

// Decimal integers with an optional sign, within [min, max]; blanks around are allowed.
[[nodiscard]] bool ParseInteger(std::string_view text, long long min, long long max, long long& out);
[[nodiscard]] bool ParseUnsigned(std::string_view text, unsigned long long max, unsigned long long& out);
// Finite decimal or exponent numbers ("2", "-0.5", "1e3"); "inf" and "nan" are refused.
[[nodiscard]] bool ParseReal(std::string_view text, double& out);
// true/false, yes/no, on/off, 1/0, in any case.
[[nodiscard]] bool ParseBool(std::string_view text, bool& out);
// Shortest text that reads back as the same number ("0.1", "2", "1e+20").
[[nodiscard]] std::string FormatReal(double value);
[[nodiscard]] std::string FormatReal(float value);
[[nodiscard]] bool EqualsIgnoreCase(std::string_view a, std::string_view b);
[[nodiscard]] std::string Lower(std::string_view text);

}  // namespace ConsoleText

}  // namespace Fennic::GMConsole
