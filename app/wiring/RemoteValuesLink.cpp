/*
 * Lists the remote configuration's keys with their current values, or nothing at all while
 * Firebase or its services are absent.
 */
#include "app/wiring/RemoteValuesLink.h"

#include <algorithm>

#include "services/FirebaseManager.h"

namespace app {

std::vector<std::pair<std::string, std::string>> RemoteValuesLink::RemoteValues() const {
  std::vector<std::pair<std::string, std::string>> values;
  const FirebaseManager* firebase = FirebaseManager::IsInstanceValid() ? FirebaseManager::Instance() : nullptr;
  const FirebaseServices* services = firebase ? firebase->Services() : nullptr;
  if (!services) return values;
  for (const std::string& key : services->Keys()) values.emplace_back(key, firebase->GetStringValueRemoteConfig(key));
  // Pairs sort by key first, so the list's order does not depend on how Keys returns them.
  std::sort(values.begin(), values.end());
  return values;
}

}  // namespace app
