/*
 * Turns the argument list into a map from option name to the values given, checked against the
 * options registered beforehand. The Add methods fill specs_, Parse looks each name up there and
 * fills values_, and Has, Value and Values read the result. Usage is built from the same specs_,
 * so help and parser agree.
 */
#include "engine/core/CommandLine.h"

#include <algorithm>
#include <sstream>

namespace engine {

CommandLine::CommandLine(std::string program, std::string summary)
    : program_(std::move(program)), summary_(std::move(summary)) {}

void CommandLine::AddFlag(std::string name, std::string help) {
  specs_.push_back({std::move(name), "", std::move(help)});
}

void CommandLine::AddOption(std::string name, std::string valueName, std::string help) {
  specs_.push_back({std::move(name), std::move(valueName), std::move(help)});
}

void CommandLine::AddOptionalValue(std::string name, std::string valueName, std::string help) {
  specs_.push_back({std::move(name), std::move(valueName), std::move(help), true});
}

const CommandLine::Spec* CommandLine::Find(std::string_view name) const {
  // The first match wins if a name was registered twice. The pointer aims into specs_, so it holds
  // only until another option is added.
  const auto it = std::find_if(specs_.begin(), specs_.end(), [&](const Spec& s) { return s.name == name; });
  return it == specs_.end() ? nullptr : &*it;
}

bool CommandLine::Parse(int argc, const char* const* argv, std::string& error) {
  values_.clear();
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // A bare "--" is refused like a positional argument.
    if (!arg.starts_with("--") || arg.size() == 2) {
      error = "unexpected argument '" + std::string(arg) + "'";
      return false;
    }
    arg.remove_prefix(2);
    std::optional<std::string> inlineValue;
    // Split at the first '=', so "--name=a=b" gives the value "a=b" and "--name=" an empty one.
    if (const auto eq = arg.find('='); eq != std::string_view::npos) {
      inlineValue = std::string(arg.substr(eq + 1));
      arg = arg.substr(0, eq);
    }
    const Spec* spec = Find(arg);
    if (!spec) {
      error = "unknown option '--" + std::string(arg) + "'";
      return false;
    }
    if (spec->valueName.empty()) {
      if (inlineValue) {
        error = "option '--" + spec->name + "' takes no value";
        return false;
      }
      // A flag stores an empty string for each time it is given: Has sees the entry, and Value
      // answers "" rather than nothing.
      values_[spec->name].emplace_back();
      continue;
    }
    if (inlineValue) {
      values_[spec->name].push_back(*inlineValue);
    } else if (spec->valueOptional) {
      // Only the two dashes mark the next argument as an option, so "-5" is taken as the value.
      const bool next = i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--");
      values_[spec->name].emplace_back(next ? argv[++i] : "");
    } else if (i + 1 < argc) {
      // A required value is taken as it stands, even when it starts with "--".
      values_[spec->name].emplace_back(argv[++i]);
    } else {
      error = "option '--" + spec->name + "' needs a value (" + spec->valueName + ")";
      return false;
    }
  }
  return true;
}

bool CommandLine::Has(std::string_view name) const { return values_.find(name) != values_.end(); }

std::optional<std::string> CommandLine::Value(std::string_view name) const {
  const auto it = values_.find(name);
  if (it == values_.end() || it->second.empty()) return std::nullopt;
  return it->second.back();
}

std::vector<std::string> CommandLine::Values(std::string_view name) const {
  const auto it = values_.find(name);
  return it == values_.end() ? std::vector<std::string>{} : it->second;
}

std::string CommandLine::Usage() const {
  std::ostringstream out;
  out << "Usage: " << program_ << " [options]\n" << summary_ << "\n\nOptions:\n";
  size_t width = 0;
  for (const Spec& s : specs_) {
    // The extra characters are the space, plus two brackets when the value is optional.
    const size_t value = s.valueName.empty() ? 0 : s.valueName.size() + (s.valueOptional ? 3 : 1);
    width = std::max(width, s.name.size() + value);
  }
  for (const Spec& s : specs_) {
    const std::string value = s.valueName.empty() ? "" : s.valueOptional ? " [" + s.valueName + "]" : " " + s.valueName;
    std::string left = "--" + s.name + value;
    // The 4 and 2 make up for the dashes and leave a gap of at least four: if "frames N" (8) is
    // the widest, "--frames N" is 10 long and gets 8 + 4 - 10 + 2 = 4 spaces.
    out << "  " << left << std::string(width + 4 - left.size() + 2, ' ') << s.help << '\n';
  }
  return out.str();
}

}  // namespace engine
