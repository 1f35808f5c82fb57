/*
 * Converts enumeration values to named parameters, and parameter values to text. Both ToAnalytic
 * overloads index a name table through Named, and TextOf falls back to the number when that left
 * the name empty.
 */
#include "services/AnalyticValue.h"

#include <array>
#include <charconv>
#include <type_traits>

namespace {

template <class Number>
std::string NumberText(Number value) {
  // 64 characters exceed the longest result, a double in shortest form at 24, so the conversion
  // cannot run out of room. to_chars writes no terminator, hence the end pointer below.
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

template <std::size_t N>
AnalyticEnum Named(const std::array<const char*, N>& names, std::int32_t value) {
  // With 8 names, a value of 9 gets an empty name but keeps the 9, which TextOf then prints.
  const bool known = value >= 0 && static_cast<std::size_t>(value) < N;
  return AnalyticEnum{.name = known ? names[static_cast<std::size_t>(value)] : "", .value = value};
}

}  // namespace

AnalyticEnum ToAnalytic(Item_Source source) {
  // A name's position must equal its enumerator's value: 2 gives "Suggestion".
  static constexpr std::array<const char*, 8> kNames{"Songlist",      "Replay",        "Suggestion", "Others",
                                                     "result_game",   "continue_game", "home",       "shop"};
  return Named(kNames, static_cast<std::int32_t>(source));
}

AnalyticEnum ToAnalytic(UnlockType unlock) {
  static constexpr std::array<const char*, 6> kNames{"Default",       "Progression",   "Ads",
                                                     "Currency_Soft", "Currency_Hard", "Gift"};
  return Named(kNames, static_cast<std::int32_t>(unlock));
}

std::string TextOf(const AnalyticValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<V, AnalyticEnum>) {
          return *v.name ? std::string(v.name) : NumberText(v.value);
        } else {
          return NumberText(v);
        }
      },
      value);
}
