/*
 * Reads a stored text as a whole number, a decimal number or a boolean. Each reader first trims
 * white space through a view, and the numeric ones accept a text only if all of it is the number.
 * Nothing is cached or changed, so each call parses again.
 */
#include "platform/services/RemoteConfigValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace platform {
namespace {

// The view points into `text`, which has to outlive it.
std::string_view Trimmed(const std::string& text) {
  std::string_view view(text);
  while (!view.empty() && std::isspace(static_cast<unsigned char>(view.front()))) view.remove_prefix(1);
  while (!view.empty() && std::isspace(static_cast<unsigned char>(view.back()))) view.remove_suffix(1);
  return view;
}

// The whole of `view` as a double, or false.
bool WholeDouble(std::string_view view, double& out) {
  if (view.empty()) return false;
  const char* first = view.data();
  // std::from_chars does not accept a leading plus sign, so it is stepped over.
  if (*first == '+') ++first;
  const auto result = std::from_chars(first, view.data() + view.size(), out);
  // Requiring the end of the view rejects texts such as "12abc", where parsing stops early.
  return result.ec == std::errc() && result.ptr == view.data() + view.size();
}

}  // namespace

// Tries an integer first because a double cannot hold every large one: 9007199254740993 would come
// back as 9007199254740992. "2.9" stops at the point, is read again as a double and gives 2.
std::int64_t RemoteConfigValue::LongValue() const {
  const std::string_view view = Trimmed(text_);
  std::int64_t whole = 0;
  const char* first = view.data();
  if (!view.empty() && *first == '+') ++first;
  const auto result = std::from_chars(first, view.data() + view.size(), whole);
  if (!view.empty() && result.ec == std::errc() && result.ptr == view.data() + view.size()) return whole;
  double number = 0;
  if (!WholeDouble(view, number) || !std::isfinite(number)) return 0;
  // Truncated, and held to the range of the type.
  constexpr double kMax = 9.2233720368547748e18;
  // Converting a double outside the target's range is undefined, so the ends are handled first:
  // "1e19" gives the largest value, "-1e19" the smallest.
  if (number >= kMax) return std::numeric_limits<std::int64_t>::max();
  if (number <= -kMax) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(number);
}

double RemoteConfigValue::DoubleValue() const {
  double number = 0;
  return WholeDouble(Trimmed(text_), number) ? number : 0;
}

bool RemoteConfigValue::BooleanValue() const {
  std::string lower(Trimmed(text_));
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower == "true" || lower == "1" || lower == "yes" || lower == "y" || lower == "on";
}

}  // namespace platform
