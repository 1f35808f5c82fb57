#pragma once
// A bracketed sub-command inside a command line ("add [add 1 2] 3"): its text runs first and
// its result text takes its place as an argument.
#include <string>

namespace Fennic::GMConsole {

struct ConsoleCommandWrapper {
  std::string command;

  bool operator==(const ConsoleCommandWrapper&) const = default;
};

}  // namespace Fennic::GMConsole
