#pragma once
// A small long-option parser: "--name", "--name VALUE" and "--name=VALUE". The engine
// registers its own options (EngineOptions); the game adds its own before parsing.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CommandLine {
 public:
  CommandLine(std::string program, std::string summary);

  // An option without a value.
  void AddFlag(std::string name, std::string help);
  // An option that takes one value; `valueName` is shown in the usage ("--frames N").
  void AddOption(std::string name, std::string valueName, std::string help);
  // An option whose value may be left out ("--name" or "--name VALUE"): the next argument is
  // its value unless it is another option. Value() answers "" when it was left out.
  void AddOptionalValue(std::string name, std::string valueName, std::string help);

  // False with a one-line reason for an unknown option, a missing value or a value given to
  // a flag. Positional arguments are not accepted.
  bool Parse(int argc, const char* const* argv, std::string& error);

  [[nodiscard]] bool Has(std::string_view name) const;
  // The option's value; the last one when it was given more than once.
  [[nodiscard]] std::optional<std::string> Value(std::string_view name) const;
  // Every value the option was given, in order (an option that may repeat).
  [[nodiscard]] std::vector<std::string> Values(std::string_view name) const;
  [[nodiscard]] std::string Usage() const;

 private:
  struct Spec {
    std::string name;
    std::string valueName;  // empty for a flag
    std::string help;
    bool valueOptional = false;
  };
  const Spec* Find(std::string_view name) const;

  std::string program_;
  std::string summary_;
  std::vector<Spec> specs_;
  std::map<std::string, std::vector<std::string>, std::less<>> values_;
};

}  // namespace engine
