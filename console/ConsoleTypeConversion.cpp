/*
 * Matches parsed arguments against one parameter type, trying the standard text conversion, then a
 * list for an array, then a custom converter. Lists recurse through the same method, so their
 * elements follow the same order.
 */
#include "console/ConsoleTypeConversion.h"

namespace Fennic::GMConsole {

bool ConsoleTypeConversion::ConvertToType(const std::vector<ConsoleArgument>& params, size_t& index,
                                          const ConsoleType& toType, std::any& converted) const {
  if (index >= params.size()) return false;
  const ConsoleArgument& param = params[index];
  if (const std::string* text = param.Text(); text && toType.fromText) {
    std::any value;
    // A refused text ends the match here; a custom converter is not tried for a type that has a
    // standard conversion.
    if (!toType.fromText(*text, value)) return false;
    converted = std::move(value);
    ++index;
    return true;
  }
  if (const std::vector<ConsoleArgument>* list = param.List(); list && toType.kind == ConsoleType::Kind::Array) {
    std::vector<std::any> elements;
    // The recursive call advances `at`, and an empty list gives an empty array.
    for (size_t at = 0; at < list->size();) {
      std::any element;
      if (!ConvertToType(*list, at, *toType.element, element)) return false;
      elements.push_back(std::move(element));
    }
    converted = toType.makeArray(std::move(elements));
    ++index;
    return true;
  }
  if (const auto custom = methods.find(toType.id); custom != methods.end()) {
    size_t at = index;
    std::any value;
    // The converter works on a copy of the index. It must take at least one argument, or the list
    // loop above would never end, and may not run past the last.
    if (!custom->second(params, at, value) || at <= index || at > params.size()) return false;
    converted = std::move(value);
    index = at;
    return true;
  }
  return false;
}

bool ConsoleTypeConversion::CanConvertTo(const ConsoleType& type) const {
  if (type.kind == ConsoleType::Kind::Array) return CanConvertTo(*type.element);
  return static_cast<bool>(type.fromText) || methods.contains(type.id);
}

}  // namespace Fennic::GMConsole
