/*
 * Turns a parsed argument back into readable text, recursing through nested lists: a list of a and
 * [b c] becomes "(a [b c])".
 */
#include "console/ConsoleArgument.h"

namespace Fennic::GMConsole {

std::string ConsoleArgument::ToText() const {
  if (const std::string* text = Text()) return *text;
  if (const ConsoleCommandWrapper* command = Command()) return "[" + command->command + "]";
  std::string out = "(";
  // The value is neither a text nor a sub-command here, so List() is not null.
  for (const ConsoleArgument& element : *List()) {
    if (out.size() > 1) out += ' ';
    out += element.ToText();
  }
  return out + ")";
}

}  // namespace Fennic::GMConsole
