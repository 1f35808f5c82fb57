#pragma once
// The console's command registry and its small command language. A line is split into
// words, "quoted text" (\" inside stands for a plain quote), (parenthesised lists) and
// [bracketed sub-commands] (also {braces}), which run first and leave their result text in
// their place. The first word names the command; the registered operations of that name are
// tried in order with the remaining arguments, and the first whose parameters all convert
// and leave nothing over runs. A name not registered but of the form Class.Method reaches
// the static operations of a class in the class table. Failures to parse, find or match
// are ConsoleCommandExceptions; ExecuteCommand turns them into "ERROR: " + their message.
//
// One registry belongs to the console window; tests make their own.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/CmdMethodInfo.h"
#include "console/ConsoleArgument.h"
#include "console/ConsoleClass.h"
#include "console/ConsoleTypeConversion.h"

namespace Fennic::GMConsole {

class ConsoleCommands {
 public:
  // Sub-commands inside sub-commands run at most this deep; a deeper line is refused.
  static constexpr int kMaxNesting = 16;

  // Registers the operations of `type` (a provider): with an instance, its member and static
  // operations, run on that instance; without one, its static operations only. Operations
  // named ToString, Equals, GetHashCode or GetType are left out. An operation whose parameter
  // types cannot be converted is still registered: it never matches. The class also joins
  // the class table.
  void AddCommandProvider(const ConsoleTarget& instance, const ConsoleClass& type);
  template <class T>
  void AddCommandProvider(std::shared_ptr<T> instance, const ConsoleClass& type) {
    AddCommandProvider(ConsoleTarget::Of(std::move(instance)), type);
  }
  void AddCommandProvider(const ConsoleClass& type) { AddCommandProvider(ConsoleTarget{}, type); }
  // Puts a class in the class table only: its static operations answer "Class.Method".
  void AddClass(const ConsoleClass& type);

  // Logs "Execute:" + cmd, then runs it with no instance.
  std::string ExecuteCommand(std::string_view cmd);
  // Runs the line; a ConsoleCommandException becomes "ERROR: " + its message, any other
  // error raised by the command passes to the caller.
  std::string ExecuteCommand(std::string_view cmd, const ConsoleTarget& instance);
  // Parses and runs one line and returns its result text. `instance`, when given, is the
  // object member operations run on instead of the registered one.
  std::string Execute(std::string_view command, const ConsoleTarget& instance = {});

  // The tokenizer: the line's arguments, left to right.
  [[nodiscard]] static std::vector<ConsoleArgument> SplitParams(std::string_view paramString);
  // Takes one argument off the front of `parms` (leading blanks first).
  [[nodiscard]] static ConsoleArgument ParseCommandParameter(std::string_view& parms);

  // The static operations named methodName of the first class named className in the class
  // table, both compared without regard to case.
  [[nodiscard]] std::vector<CmdMethodInfo> FindStaticMethods(std::string_view className,
                                                             std::string_view methodName) const;
  // Whether cmdParams[1..] convert to the operation's parameters with none left over; the
  // converted values go to `parameters`.
  bool ParametersMatch(const ConsoleMethod& pi, const std::vector<ConsoleArgument>& cmdParams,
                       std::vector<std::any>& parameters) const;
  // Runs the operation on `instance` if given, else on the registered one; its result text.
  std::string ExecuteCmd(const CmdMethodInfo& mi, const ConsoleTarget& instance, std::vector<std::any>& parameters) const;

  // Every command with its parameter types (overloads on their own lines), then the
  // Class.Method names of the class table.
  [[nodiscard]] std::string HelpText() const;
  // The overloads of one command; empty when there is no such command.
  [[nodiscard]] std::string HelpText(std::string_view command) const;

  [[nodiscard]] ConsoleTypeConversion& TypeConversion() { return conversion_; }
  [[nodiscard]] const std::map<std::string, std::vector<CmdMethodInfo>, std::less<>>& consoleMethods() const {
    return consoleMethods_;
  }

 private:
  std::string Execute(std::string_view command, const ConsoleTarget& instance, int depth);
  void RunSubCommands(std::vector<ConsoleArgument>& arguments, const ConsoleTarget& instance, int depth);
  // The first candidate whose parameters match runs; false when none matched.
  bool TryCandidates(const std::vector<CmdMethodInfo>& candidates, const std::vector<ConsoleArgument>& arguments,
                     const ConsoleTarget& instance, std::string& result) const;

  std::map<std::string, std::vector<CmdMethodInfo>, std::less<>> consoleMethods_;
  std::vector<std::shared_ptr<const ConsoleClass>> classes_;  // the class table, in order
  ConsoleTypeConversion conversion_;
};

}  // namespace Fennic::GMConsole
