#pragma once
// An event raised by the service kit's own components, handed to the analytics routing
// (AnalyticService::OnAnalyticLogEvent).
#include <string>

#include "services/AnalyticParams.h"

namespace Orbrook::Utils {

struct CustomEvent {
  std::string eventName;
  AnalyticParams eventParams;
};

}  // namespace Orbrook::Utils
