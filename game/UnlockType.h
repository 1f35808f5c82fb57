#pragma once
// How a song is unlocked; reported with the song's analytics events.
#include <cstdint>

enum class UnlockType : std::int32_t {
  Default = 0,
  Progression = 1,
  Ads = 2,
  Currency_Soft = 3,
  Currency_Hard = 4,
  Gift = 5,
};
