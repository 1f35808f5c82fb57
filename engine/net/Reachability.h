#pragma once
// Whether the device has a network at all (not whether a server answers): true when an
// interface other than loopback is up and running with an IPv4 address or a routable IPv6
// address. The environment variable NETSWISH_OFFLINE=1 makes it false for a whole run; tests
// set an override, which wins over both.
#include <optional>

namespace engine {

class Reachability {
 public:
  [[nodiscard]] static bool IsReachable();
  // std::nullopt goes back to asking the system. Thread-safe.
  static void SetOverride(std::optional<bool> reachable);
};

}  // namespace engine
