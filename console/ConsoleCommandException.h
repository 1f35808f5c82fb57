#pragma once
// The one error the console turns into a result text ("ERROR: " + message): a line that does
// not parse, names no command, or matches no parameter list. Commands throw it for bad
// input of their own; any other error passes through to whoever runs the line.
#include <stdexcept>
#include <string>

namespace Fennic::GMConsole {

class ConsoleCommandException : public std::runtime_error {
 public:
  explicit ConsoleCommandException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Fennic::GMConsole
