/*
 * Answers from the first source that has a say: the stored override, then the environment
 * variable, then the system's interface list. The override is shared state, read and written under
 * one mutex; the other two are asked afresh whenever the answer gets that far.
 */
#include "engine/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::mutex& OverrideMutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<bool>& StoredOverride() {
  static std::optional<bool> value;
  return value;
}

bool ForcedOffline() {
  const char* value = std::getenv("NETSWISH_OFFLINE");
  // Just the exact text 1 counts; "true" or "0" leaves the system check in charge.
  return value != nullptr && std::string_view(value) == "1";
}

// Every up interface gets an fe80:: address; alone it reaches no network.
bool UsableAddress(const sockaddr* address) {
  // getifaddrs gives a null address for an interface that has none.
  if (address == nullptr) return false;
  if (address->sa_family == AF_INET) return true;
  if (address->sa_family != AF_INET6) return false;
  const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
  return !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
}

bool SystemReachable() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) {
    Log::Warning("Reachability: cannot list network interfaces: ", std::strerror(errno));
    return false;
  }
  bool reachable = false;
  for (const ifaddrs* it = interfaces; it != nullptr && !reachable; it = it->ifa_next) {
    const unsigned flags = it->ifa_flags;
    reachable = (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0 &&
                UsableAddress(it->ifa_addr);
  }
  freeifaddrs(interfaces);
  return reachable;
}

}  // namespace

bool Reachability::IsReachable() {
  {
    std::lock_guard lock(OverrideMutex());
    // Tests whether an override is set, not its value: a stored false is returned as false instead
    // of falling through.
    if (StoredOverride()) return *StoredOverride();
  }
  if (ForcedOffline()) return false;
  return SystemReachable();
}

void Reachability::SetOverride(std::optional<bool> reachable) {
  std::lock_guard lock(OverrideMutex());
  StoredOverride() = reachable;
}

}  // namespace engine
