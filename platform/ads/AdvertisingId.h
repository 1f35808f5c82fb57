#pragma once
// This machine's advertising identifier: a random id made on first use and kept in the
// settings store ("advertising_id"), so every run of the game on this data folder gives the
// same one. 32 lowercase hex digits in the 8-4-4-4-12 form of a version-4 UUID.
#include <string>

namespace platform::ads {

class AdvertisingId {
 public:
  static constexpr const char* kKey = "advertising_id";
  [[nodiscard]] static std::string Get();
};

}  // namespace platform::ads
