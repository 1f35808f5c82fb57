#pragma once
// The device's local IPv4 address for the house-ads activation.
#include <optional>
#include <string>

namespace Orbrook::CrossPromotion {

class IPManager {
 public:
  static constexpr const char* kNoAddress = "No network adapters with an IPv4 address in the system!";
  // The first IPv4 address of a network interface other than loopback; empty with
  // kNoAddress in `error` when there is none.
  [[nodiscard]] static std::optional<std::string> GetLocalIPAddress(std::string& error);
};

}  // namespace Orbrook::CrossPromotion
