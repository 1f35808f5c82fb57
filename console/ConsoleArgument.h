#pragma once
// One parsed argument of a command line: a text, a bracketed sub-command, or the list of
// arguments inside parentheses.
#include <string>
#include <variant>
#include <vector>

#include "console/ConsoleCommandWrapper.h"

namespace Fennic::GMConsole {

struct ConsoleArgument {
  std::variant<std::string, ConsoleCommandWrapper, std::vector<ConsoleArgument>> value;

  ConsoleArgument() = default;
  ConsoleArgument(std::string text) : value(std::move(text)) {}                   // NOLINT(google-explicit-constructor)
  ConsoleArgument(ConsoleCommandWrapper command) : value(std::move(command)) {}   // NOLINT(google-explicit-constructor)
  ConsoleArgument(std::vector<ConsoleArgument> list) : value(std::move(list)) {}  // NOLINT(google-explicit-constructor)

  [[nodiscard]] const std::string* Text() const { return std::get_if<std::string>(&value); }
  [[nodiscard]] const ConsoleCommandWrapper* Command() const { return std::get_if<ConsoleCommandWrapper>(&value); }
  [[nodiscard]] const std::vector<ConsoleArgument>* List() const {
    return std::get_if<std::vector<ConsoleArgument>>(&value);
  }

  // As error texts show it: a text as is, a sub-command in brackets, a list in parentheses.
  [[nodiscard]] std::string ToText() const;

  bool operator==(const ConsoleArgument&) const = default;
};

}  // namespace Fennic::GMConsole
