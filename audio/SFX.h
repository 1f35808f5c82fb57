#pragma once
// The game's sound effects, by the name of their file among the packaged sounds
// (<assets>/sounds/<name>.mp3; unlock is made in code, see UnlockChime). TOTAL is the count
// and is never played.
#include <cstdint>
#include <string_view>

enum class SFX : std::int32_t {
  btn_click = 0,
  unlock = 1,
  TOTAL = 2,
};

// "btn_click", "unlock", "TOTAL"; empty for a value outside the enumeration.
[[nodiscard]] std::string_view SFXName(SFX id);
