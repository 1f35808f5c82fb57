#pragma once
// An event kept for a later send: its name, its parameters and the back ends it was for.
#include <string>

#include "services/ANALYTIC_MODULE.h"
#include "services/AnalyticParams.h"

struct AnalycticEventData {
  std::string eventName;
  AnalyticParams eventData;
  ANALYTIC_MODULE type = ANALYTIC_MODULE::ALL;
};
