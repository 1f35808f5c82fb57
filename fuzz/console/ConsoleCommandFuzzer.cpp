// Runs arbitrary lines through a console registry with overloads of every parameter kind.
// A line may fail only with a ConsoleCommandException (deep sub-commands included), and
// without quotes the tokenizer's texts never hold a blank.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/ConsoleCommandException.h"
#include "console/ConsoleCommands.h"
#include "console/ConsoleEnum.h"
#include "fuzz/support/FuzzSupport.h"

namespace GM = Fennic::GMConsole;

namespace {

// Next adds 1 to step through these, so their values must stay consecutive.
enum class Mode { Off, On, Auto };

}  // namespace

template <>
struct Fennic::GMConsole::ConsoleEnum<Mode> {
  // A specialisation must come before the first use that would instantiate it, so it stands ahead
  // of Commands and Registry.
  static constexpr std::array<std::pair<std::string_view, Mode>, 3> values{
      {{"Off", Mode::Off}, {"On", Mode::On}, {"Auto", Mode::Auto}}};
};

namespace {

struct Commands {
  // Widened before the sum, so large ints cannot overflow: 2147483647 + 1 gives 2147483648.
  static long long Add(int a, int b) { return static_cast<long long>(a) + b; }
  static double Scale(double a, float b) { return a * b; }
  static std::string Echo(std::string text) { return text; }
  static std::string Join(std::vector<std::string> parts) {
    std::string out;
    for (const std::string& part : parts) out += part;
    // Bounds the returned text, though the parts are all joined first.
    return out.size() > 4096 ? out.substr(0, 4096) : out;
  }
  static size_t Count(std::vector<int> values) { return values.size(); }
  static Mode Next(Mode mode, bool wrap) {
    // Off gives On and On gives Auto. Auto has no successor, so it goes to Off or stays.
    if (mode != Mode::Auto) return static_cast<Mode>(static_cast<int>(mode) + 1);
    return wrap ? Mode::Off : Mode::Auto;
  }
  static void Nothing() {}
};

GM::ConsoleCommands& Registry() {
  // Built on the first call and shared by later inputs, which saves registering again for each
  // line.
  static GM::ConsoleCommands commands = [] {
    GM::ConsoleCommands made;
    // "add" is registered twice, so a call has to choose between the int and the floating-point
    // overload.
    made.AddCommandProvider(GM::ConsoleClass::Of<Commands>("Commands")
                                .Static("add", &Commands::Add)
                                .Static("add", &Commands::Scale)
                                .Static("echo", &Commands::Echo)
                                .Static("join", &Commands::Join)
                                .Static("count", &Commands::Count)
                                .Static("next", &Commands::Next)
                                .Static("nothing", &Commands::Nothing));
    return made;
  }();
  return commands;
}

// Without quotes every text is a plain word, which a blank would have ended.
void CheckWords(const std::vector<GM::ConsoleArgument>& arguments) {
  for (const GM::ConsoleArgument& argument : arguments) {
    // Lists can nest, so their items go through the same check.
    if (const auto* list = argument.List()) CheckWords(*list);
    const std::string* text = argument.Text();
    // A trap is not an exception, so the handler around Execute cannot swallow it.
    if (text && text->find_first_of(" \t\r\n\v\f") != std::string::npos) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzz_support::QuietLog();
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  // Stands outside the try block: splitting must not throw, even for a line that Execute would
  // reject.
  const std::vector<GM::ConsoleArgument> arguments = GM::ConsoleCommands::SplitParams(line);
  // One quote anywhere skips the check, since quoted text may hold blanks.
  if (line.find('"') == std::string_view::npos) CheckWords(arguments);
  try {
    const std::string result = Registry().Execute(line);
    // A line that splits into nothing names no command, so it may not produce output.
    if (arguments.empty() && !result.empty()) __builtin_trap();
  } catch (const GM::ConsoleCommandException&) {
  }
  return 0;
}
