/*
 * Keeps a table of operations under lower-case names and a list of classes, and runs command lines
 * against them. A line is split into arguments, bracketed sub-commands are replaced by their
 * results, and the first argument picks the candidates, by plain name or as Class.Method.
 * Candidates are tried in order, and the first whose parameters take all the arguments is invoked.
 * AddCommandProvider fills both collections, which the lookups and help texts then read.
 */
#include "console/ConsoleCommands.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "console/ConsoleCommandException.h"
#include "engine/core/Log.h"

namespace Fennic::GMConsole {
namespace {

using ConsoleText::EqualsIgnoreCase;
using ConsoleText::Lower;

// The comparison is case-sensitive, unlike the command lookup: "ToString" is skipped, "tostring"
// is not.
bool Skipped(std::string_view name) {
  static constexpr std::array<std::string_view, 4> objectOperations{"ToString", "Equals", "GetHashCode", "GetType"};
  for (std::string_view skipped : objectOperations) {
    if (name == skipped) return true;
  }
  return false;
}

// "  name type type -> result  : description\n"
void AppendSignature(std::string& text, std::string_view name, const ConsoleMethod& method) {
  // The name comes from the caller because the same method is listed both under its lower-case key
  // and as Class.Method.
  text.append("  ").append(name);
  for (const ConsoleType& parameter : method.parameters) text.append(" ").append(parameter.name);
  // Commands answer texts; other results are worth naming.
  if (method.resultName != "void" && method.resultName != "string") text.append(" -> ").append(method.resultName);
  if (!method.description.empty()) text.append("  : ").append(method.description);
  text.append("\n");
}

}  // namespace

void ConsoleCommands::AddCommandProvider(const ConsoleTarget& instance, const ConsoleClass& type) {
  // Checked before anything is stored, so a rejected provider leaves the tables unchanged. An
  // empty instance is accepted, but then only static operations become commands.
  if (instance && instance.type != type.Type()) {
    throw std::invalid_argument("A command provider of class " + type.Name() + " was given an object of another class");
  }
  for (const ConsoleMethod& method : type.Methods()) {
    if (Skipped(method.name) || (!method.isStatic && !instance)) continue;
    // Overloads are kept in the order they were added, and that order decides which one wins when
    // several match.
    consoleMethods_[Lower(method.name)].push_back(
        CmdMethodInfo{method.isStatic ? ConsoleTarget{} : instance, std::make_shared<const ConsoleMethod>(method)});
  }
  AddClass(type);
}

void ConsoleCommands::AddClass(const ConsoleClass& type) {
  for (const auto& known : classes_) {
    // Both type and name must agree, so one C++ type can be listed under two different names.
    if (known->Type() == type.Type() && known->Name() == type.Name()) return;
  }
  classes_.push_back(std::make_shared<const ConsoleClass>(type));
}

std::string ConsoleCommands::ExecuteCommand(std::string_view cmd) {
  engine::Log::Info("Execute:", cmd);
  return ExecuteCommand(cmd, ConsoleTarget{});
}

// Only ConsoleCommandException becomes a result text. Others, such as the std::invalid_argument
// from ExecuteCmd, reach the caller.
std::string ConsoleCommands::ExecuteCommand(std::string_view cmd, const ConsoleTarget& instance) {
  try {
    return Execute(cmd, instance);
  } catch (const ConsoleCommandException& error) {
    return std::string("ERROR: ") + error.what();
  }
}

std::string ConsoleCommands::Execute(std::string_view command, const ConsoleTarget& instance) {
  return Execute(command, instance, 0);
}

std::string ConsoleCommands::Execute(std::string_view command, const ConsoleTarget& instance, int depth) {
  // The outer line has depth 0 and each bracket level adds one. The limit keeps a deeply nested
  // line from exhausting the stack.
  if (depth > kMaxNesting) {
    throw ConsoleCommandException(engine::Concat("Sub-commands are nested more than ", kMaxNesting, " deep"));
  }
  std::vector<ConsoleArgument> arguments = SplitParams(command);
  if (arguments.empty()) return {};
  // Runs before the name is looked up, so a sub-command may supply the name itself, and its
  // effects remain even if the outer command then fails.
  RunSubCommands(arguments, instance, depth);

  const std::string* name = arguments.front().Text();
  if (!name) throw ConsoleCommandException("Unknown command \"" + arguments.front().ToText() + "\"");
  std::vector<CmdMethodInfo> candidates;
  if (const auto found = consoleMethods_.find(Lower(*name)); found != consoleMethods_.end()) {
    candidates = found->second;
  } else if (const size_t dot = name->find('.'); dot != std::string::npos && name->find('.', dot + 1) == std::string::npos) {
    // Reached only when the full text is no registered name and has exactly one dot:
    // "Tester.songs" splits into "Tester" and "songs", while "a.b.c" stays unknown.
    candidates = FindStaticMethods(std::string_view(*name).substr(0, dot), std::string_view(*name).substr(dot + 1));
  }
  if (candidates.empty()) throw ConsoleCommandException("Unknown command \"" + *name + "\"");

  std::string result;
  // The arguments are tried as written first, so an overload that takes a list gets it whole
  // before any spreading.
  if (TryCandidates(candidates, arguments, instance, result)) return result;
  // "add (1 2)": the list's elements spread out in its place.
  if (arguments.size() >= 2) {
    // Only a list directly after the name is spread: "add (1 2) 3" is retried as "add 1 2 3", with
    // later arguments kept as they are.
    if (const std::vector<ConsoleArgument>* list = arguments[1].List()) {
      std::vector<ConsoleArgument> spread{arguments.front()};
      spread.insert(spread.end(), list->begin(), list->end());
      spread.insert(spread.end(), arguments.begin() + 2, arguments.end());
      if (TryCandidates(candidates, spread, instance, result)) return result;
    }
  }
  std::string given;
  // Starts after the name. Sub-commands appear here as their results, since they have already been
  // replaced.
  for (size_t i = 1; i < arguments.size(); ++i) {
    if (i > 1) given += ' ';
    given += arguments[i].ToText();
  }
  throw ConsoleCommandException("Could not find matching parameter list for command \"" + *name + "\" with parameters [" +
                                given + "].");
}

void ConsoleCommands::RunSubCommands(std::vector<ConsoleArgument>& arguments, const ConsoleTarget& instance, int depth) {
  for (ConsoleArgument& argument : arguments) {
    if (const ConsoleCommandWrapper* sub = argument.Command()) {
      // Execute reads the text held inside this argument and has returned before the assignment
      // overwrites it. The result becomes one text argument and is not split again, so "add [add 1
      // 2] 3" continues as "add 3 3".
      argument = ConsoleArgument(Execute(sub->command, instance, depth + 1));
    } else if (auto* list = std::get_if<std::vector<ConsoleArgument>>(&argument.value)) {
      // Parentheses do not add to the depth; only brackets count towards the limit.
      RunSubCommands(*list, instance, depth);
    }
  }
}

bool ConsoleCommands::TryCandidates(const std::vector<CmdMethodInfo>& candidates,
                                    const std::vector<ConsoleArgument>& arguments, const ConsoleTarget& instance,
                                    std::string& result) const {
  for (const CmdMethodInfo& candidate : candidates) {
    std::vector<std::any> parameters;
    if (ParametersMatch(*candidate.methodInfo, arguments, parameters)) {
      // Once an overload matches, an exception it throws leaves the loop and no further overload
      // is tried. When nothing matches, the result is left untouched.
      result = ExecuteCmd(candidate, instance, parameters);
      return true;
    }
  }
  return false;
}

std::vector<CmdMethodInfo> ConsoleCommands::FindStaticMethods(std::string_view className,
                                                              std::string_view methodName) const {
  std::vector<CmdMethodInfo> found;
  for (const auto& type : classes_) {
    if (!EqualsIgnoreCase(type->Name(), className)) continue;
    for (const ConsoleMethod& method : type->Methods()) {
      if (method.isStatic && EqualsIgnoreCase(method.name, methodName)) {
        found.push_back(CmdMethodInfo{ConsoleTarget{}, std::make_shared<const ConsoleMethod>(method)});
      }
    }
    // The first class with this name settles the search, whether or not it has the method.
    break;
  }
  return found;
}

bool ConsoleCommands::ParametersMatch(const ConsoleMethod& pi, const std::vector<ConsoleArgument>& cmdParams,
                                      std::vector<std::any>& parameters) const {
  // Index 0 is the command name. The conversion advances the index past what it uses, which may be
  // more than one argument.
  size_t index = 1;
  parameters.clear();
  for (const ConsoleType& type : pi.parameters) {
    std::any converted;
    if (!conversion_.ConvertToType(cmdParams, index, type, converted)) return false;
    parameters.push_back(std::move(converted));
  }
  // Leftover arguments reject the overload. A command without parameters matches only when the
  // name stands alone, since 1 equals a size of 1.
  return index == cmdParams.size();
}

std::string ConsoleCommands::ExecuteCmd(const CmdMethodInfo& mi, const ConsoleTarget& instance,
                                        std::vector<std::any>& parameters) const {
  const ConsoleMethod& method = *mi.methodInfo;
  // An object passed with the call takes precedence over the one registered with the provider.
  const ConsoleTarget& target = instance ? instance : mi.instance;
  // The types must be identical, because the object is passed on as an untyped pointer. Static
  // operations skip the check and may receive null.
  if (!method.isStatic && (!target || target.type != method.owner)) {
    throw std::invalid_argument("The command \"" + method.name + "\" was given no object of its class to run on");
  }
  return method.invoke(target.object.get(), parameters);
}

std::string ConsoleCommands::HelpText() const {
  std::string text = "Commands (words, \"quoted text\", (lists) and [sub-commands] as arguments):\n";
  for (const auto& [name, overloads] : consoleMethods_) {
    for (const CmdMethodInfo& overload : overloads) AppendSignature(text, name, *overload.methodInfo);
  }
  std::string statics;
  for (const auto& type : classes_) {
    for (const ConsoleMethod& method : type->Methods()) {
      if (method.isStatic) AppendSignature(statics, engine::Concat(type->Name(), ".", method.name), method);
    }
  }
  if (!statics.empty()) text.append("Class.Method:\n").append(statics);
  // The names each enumeration parameter takes.
  std::map<std::string, std::string> enumerations;
  // Notes an enumeration's names whether it is a parameter itself or the element of an array
  // parameter.
  const auto noteEnumerations = [&](const ConsoleMethod& method) {
    for (const ConsoleType& parameter : method.parameters) {
      const ConsoleType& type = parameter.kind == ConsoleType::Kind::Array ? *parameter.element : parameter;
      if (type.kind != ConsoleType::Kind::Enumeration) continue;
      std::string& names = enumerations[type.name];
      // The same enumeration can occur in many methods; clearing first keeps its names from being
      // listed repeatedly.
      names.clear();
      for (const std::string& name : type.enumNames) names.append(" ").append(name);
    }
  };
  for (const auto& [name, overloads] : consoleMethods_) {
    for (const CmdMethodInfo& overload : overloads) noteEnumerations(*overload.methodInfo);
  }
  // Classes are walked as well, because member operations added without an object are missing from
  // the command table.
  for (const auto& type : classes_) {
    for (const ConsoleMethod& method : type->Methods()) noteEnumerations(method);
  }
  if (!enumerations.empty()) {
    text += "Names:\n";
    for (const auto& [type, names] : enumerations) text.append("  ").append(type).append(":").append(names).append("\n");
  }
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

std::string ConsoleCommands::HelpText(std::string_view command) const {
  const auto found = consoleMethods_.find(Lower(command));
  // An unknown command gives an empty text rather than an error.
  if (found == consoleMethods_.end()) return {};
  std::string text;
  for (const CmdMethodInfo& overload : found->second) AppendSignature(text, found->first, *overload.methodInfo);
  text.pop_back();
  // One line per overload, without the list's indent.
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    if (!out.empty()) out += '\n';
    // Skips the two-space indent from AppendSignature: for "  add int" the end is 9, so 9 - 0 - 2
    // = 7 characters, "add int", are copied.
    out.append(text, at + 2, end - at - 2);
    at = end + 1;
  }
  return out;
}

}  // namespace Fennic::GMConsole
