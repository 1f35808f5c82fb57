// The command language's tokenizer.
#include "console/ConsoleCommands.h"

namespace Fennic::GMConsole {
namespace {

constexpr std::string_view kBlanks = " \t\r\n\v\f";

// Text of blanks alone gives an empty view. Otherwise the result points into `text`, so it must
// not outlive it.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The text between the quotes, each \" turned into a plain quote.
std::string Unescape(std::string_view quoted) {
  std::string out;
  out.reserve(quoted.size());
  for (size_t i = 0; i < quoted.size(); ++i) {
    // Only the backslash is dropped here; the next turn appends the quote, so a\"b becomes a"b. A
    // backslash before any other character stays.
    if (quoted[i] == '\\' && i + 1 < quoted.size() && quoted[i + 1] == '"') continue;
    out += quoted[i];
  }
  return out;
}

// The closing quote after position 0 that no backslash precedes, or npos.
size_t ClosingQuote(std::string_view rest) {
  for (size_t i = 1; i < rest.size(); ++i) {
    if (rest[i] == '"' && rest[i - 1] != '\\') return i;
  }
  return std::string_view::npos;
}

// The bracket that closes the one at position 0, counting nested ones of the same kind.
size_t ClosingBracket(std::string_view rest, char open, char close) {
  int depth = 0;
  // For "[a [b] c] d" the depth goes 1, 2, 1 and reaches 0 at index 8, which is returned.
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == open) {
      ++depth;
    } else if (rest[i] == close && --depth == 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::vector<ConsoleArgument> ConsoleCommands::SplitParams(std::string_view paramString) {
  std::vector<ConsoleArgument> arguments;
  std::string_view rest = Trim(paramString);
  while (!rest.empty()) {
    // The call takes at least one character off a non-empty `rest`, which is what ends this loop.
    arguments.push_back(ParseCommandParameter(rest));
    rest = Trim(rest);
  }
  return arguments;
}

// The first non-blank character alone decides the kind of argument, so a quote inside a word is
// ordinary text. `rest` is a separate view, so `parms` can be moved on before the argument is
// built from it.
ConsoleArgument ConsoleCommands::ParseCommandParameter(std::string_view& parms) {
  const std::string_view rest = Trim(parms);
  if (rest.empty()) {
    parms = {};
    return ConsoleArgument(std::string());
  }
  const char first = rest.front();
  if (first == '"') {
    if (const size_t close = ClosingQuote(rest); close != std::string_view::npos) {
      parms = rest.substr(close + 1);
      return ConsoleArgument(Unescape(rest.substr(1, close - 1)));
    }
  } else if (first == '[' || first == '{') {
    if (const size_t close = ClosingBracket(rest, first, first == '[' ? ']' : '}'); close != std::string_view::npos) {
      parms = rest.substr(close + 1);
      // The inner text is stored unparsed; nothing runs during tokenizing.
      return ConsoleArgument(ConsoleCommandWrapper{std::string(Trim(rest.substr(1, close - 1)))});
    }
  } else if (first == '(') {
    if (const size_t close = rest.find(')'); close != std::string_view::npos) {
      parms = rest.substr(close + 1);
      return ConsoleArgument(SplitParams(rest.substr(1, close - 1)));
    }
  }
  // An unclosed quote or bracket also ends up here as a plain word: "abc def without its closing
  // quote gives "abc and then def. `rest` starts with a non-blank, so the word is never empty.
  const size_t blank = rest.find_first_of(kBlanks);
  if (blank == std::string_view::npos) {
    parms = {};
    return ConsoleArgument(std::string(rest));
  }
  parms = rest.substr(blank + 1);
  return ConsoleArgument(std::string(rest.substr(0, blank)));
}

}  // namespace Fennic::GMConsole
