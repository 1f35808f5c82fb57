#pragma once
// One analytics parameter value: a string, a 32-bit or 64-bit integer, a single- or
// double-precision number, or an enumeration value (kept with its name). The back ends
// convert it as they need (Firebase: 64-bit integers stay integers, numbers stay floating,
// everything else becomes its text).
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "game/Item_Source.h"
#include "game/UnlockType.h"

// An enumeration value and its name; `name` points at static text, empty for a value the
// enumeration does not define (its text is then its number).
struct AnalyticEnum {
  const char* name = "";
  std::int32_t value = 0;

  friend bool operator==(const AnalyticEnum& a, const AnalyticEnum& b) {
    return a.value == b.value && std::string_view(a.name) == b.name;
  }
};

using AnalyticValue = std::variant<std::string, std::int32_t, std::int64_t, float, double, AnalyticEnum>;

// The enumerations the game reports, with their names ("result_game", "Ads"...).
[[nodiscard]] AnalyticEnum ToAnalytic(Item_Source source);
[[nodiscard]] AnalyticEnum ToAnalytic(UnlockType unlock);

// The value's text: a string as it is, a number in decimal (floating numbers in their
// shortest exact form, "2.5"), an enumeration value as its name.
[[nodiscard]] std::string TextOf(const AnalyticValue& value);
