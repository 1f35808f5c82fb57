#pragma once
// Argument matching: turns the parsed argument at an index into a value of a parameter's
// type. A text goes through the type's standard conversion; a parenthesised list fills an
// array parameter element by element; otherwise a custom converter registered for the type
// (in `methods`) decides, and may take several arguments. The game registers none.
#include <any>
#include <cstddef>
#include <functional>
#include <map>
#include <typeindex>
#include <vector>

#include "console/ConsoleArgument.h"
#include "console/ConsoleType.h"

namespace Fennic::GMConsole {

class ConsoleTypeConversion {
 public:
  // Reads from params[index] on; on success stores the value and moves index past what it used.
  using Converter = std::function<bool(const std::vector<ConsoleArgument>& params, size_t& index, std::any& converted)>;

  std::map<std::type_index, Converter> methods;

  // On success `converted` holds the value and `index` is past the arguments used; on
  // failure both are left as they were.
  bool ConvertToType(const std::vector<ConsoleArgument>& params, size_t& index, const ConsoleType& toType,
                     std::any& converted) const;
  // Whether any argument could ever match the type (for an array: its element type).
  [[nodiscard]] bool CanConvertTo(const ConsoleType& type) const;
};

}  // namespace Fennic::GMConsole
