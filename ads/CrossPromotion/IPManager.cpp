/*
 * Asks the platform for the device's first IPv4 address; error is written only when there is none.
 */
#include "ads/CrossPromotion/IPManager.h"

#include "platform/ads/DeviceInfo.h"

namespace Orbrook::CrossPromotion {

std::optional<std::string> IPManager::GetLocalIPAddress(std::string& error) {
  std::optional<std::string> address = platform::ads::DeviceInfo::FirstIPv4Address();
  if (!address) error = kNoAddress;
  return address;
}

}  // namespace Orbrook::CrossPromotion
