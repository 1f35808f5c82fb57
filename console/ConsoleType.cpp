/*
 * Converts between typed text and numbers or booleans without using the locale. The parsers trim
 * blanks, require the whole remaining text to be used, and write `out` only on success, so a
 * caller's value survives a refusal. The formatters give text that the real parser reads back for
 * finite values.
 */
#include "console/ConsoleType.h"

#include <array>
#include <charconv>
#include <cmath>

namespace Fennic::GMConsole::ConsoleText {
namespace {

std::string_view Trim(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Changes ASCII letters only; other bytes, such as those of UTF-8 sequences, are compared and
// copied as they are.
char LowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A leading '+' is accepted as well as '-'.
std::string_view WithoutPlus(std::string_view text) {
  // std::from_chars takes a '-' but no '+', so one plus is removed here. It stays in "+-5" and
  // "++5", which makes the parse fail instead of reading them as -5 or 5.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

}  // namespace

bool ParseInteger(std::string_view text, long long min, long long max, long long& out) {
  text = WithoutPlus(Trim(text));
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The `end` test refuses trailing characters: "12abc" stops after 12. A number too large for
  // long long sets `error`, so it never reaches the range test.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

bool ParseUnsigned(std::string_view text, unsigned long long max, unsigned long long& out) {
  text = WithoutPlus(Trim(text));
  unsigned long long value = 0;
  // For an unsigned type std::from_chars accepts no minus sign, so "-1" is refused instead of
  // wrapping to a huge number.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > max) return false;
  out = value;
  return true;
}

bool ParseReal(std::string_view text, double& out) {
  text = WithoutPlus(Trim(text));
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // std::from_chars reads "inf" and "nan" without an error, so they need this separate test.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

bool ParseBool(std::string_view text, bool& out) {
  static constexpr std::array<std::string_view, 4> yes{"true", "yes", "on", "1"};
  static constexpr std::array<std::string_view, 4> no{"false", "no", "off", "0"};
  text = Trim(text);
  for (std::string_view word : yes) {
    if (EqualsIgnoreCase(text, word)) {
      out = true;
      return true;
    }
  }
  for (std::string_view word : no) {
    if (EqualsIgnoreCase(text, word)) {
      out = false;
      return true;
    }
  }
  return false;
}

std::string FormatReal(double value) {
  // The shortest form of a double needs at most 24 characters, so the buffer is large enough and
  // the error code is not checked.
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

// Needs its own overload: 0.1f widened to double would print as 0.10000000149011612 instead of
// 0.1.
std::string FormatReal(float value) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerChar(a[i]) != LowerChar(b[i])) return false;
  }
  return true;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerChar(c);
  return out;
}

}  // namespace Fennic::GMConsole::ConsoleText
