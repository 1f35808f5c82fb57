/*
 * Turns a module value into the set of back ends that AnalyticService::LogEvent sends an event to.
 */
#include "services/ANALYTIC_MODULE.h"

AnalyticRoute RouteOf(ANALYTIC_MODULE type) {
  switch (type) {
    case ANALYTIC_MODULE::ENGINE: return {.engine = true};
    case ANALYTIC_MODULE::FIREBASE: return {.firebase = true};
    case ANALYTIC_MODULE::APPSFLYER: return {.appsflyer = true};
    case ANALYTIC_MODULE::ENGINE_FIREBASE:
    case ANALYTIC_MODULE::ENGINE_FACEBOOK_FIREBASE:
    case ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER: return {.engine = true, .firebase = true};
    case ANALYTIC_MODULE::ENGINE_APPFLYER:
    case ANALYTIC_MODULE::ENGINE_APPFLYER_FACEBOOK: return {.engine = true, .appsflyer = true};
    case ANALYTIC_MODULE::ENGINE_FACEBOOK: return {};  // the Facebook half has no back end
    // These leave the switch for the return below, which sets all three flags, as does a number
    // cast to the enum that matches no case.
    case ANALYTIC_MODULE::ALL:
    case ANALYTIC_MODULE::FACEBOOK:
    case ANALYTIC_MODULE::ENGINE_FIREBASE_APPSFLYER: break;
  }
  return {.engine = true, .firebase = true, .appsflyer = true};
}
