/*
 * Converts difficulties to and from text through one name table, whose positions must match the
 * enum's values.
 */
#include "content/data/Difficulty.h"

#include <array>
#include <strings.h>


namespace Orbrook::Data {
namespace {
constexpr std::array<const char*, 5> kNames = {"SuperEasy", "Easy", "Normal", "Advanced", "SuperHard"};
}

const char* ToString(Difficulty difficulty) {
  const auto index = static_cast<size_t>(difficulty);
  return index < kNames.size() ? kNames[index] : "NUM_TYPE";
}

bool ParseDifficulty(const char* text, Difficulty& out) {
  if (!text) return false;
  for (size_t i = 0; i < kNames.size(); ++i) {
    // A digit must be the whole text: "3" gives Advanced, while "30" and "5" match nothing and
    // leave `out` untouched.
    if (strcasecmp(text, kNames[i]) == 0 || (text[0] == static_cast<char>('0' + i) && text[1] == '\0')) {
      out = static_cast<Difficulty>(i);
      return true;
    }
  }
  return false;
}

}  // namespace Orbrook::Data
