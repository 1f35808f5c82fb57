/*
 * Passes ad events, counters and the user id on to the analytics services, and answers two ad
 * switches from the start-up settings. The services are looked up at the time of the call, and a
 * report is dropped quietly when its service is absent. The switches go the other way and answer
 * true when there are no settings to read. LogEvent fills the shared params_ member, so its calls
 * must not overlap.
 */
#include "app/wiring/AdReportsLink.h"

#include "engine/core/App.h"
#include "engine/scene/World.h"
#include "services/AnalyticControl.h"
#include "services/AnalyticService.h"
#include "services/GameInitialManager.h"
#include "services/UserPropertiesTracker.h"

namespace app {

void AdReportsLink::LogEvent(const std::string& name, const Orbrook::Utils::AdParams* params) {
  AnalyticService* analytics = AnalyticService::Instance();
  if (!analytics) return;
  // A null params means an event without parameters and takes the overload that has none, leaving
  // params_ untouched.
  if (!params) {
    analytics->LogEvent(name, ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
    return;
  }
  // The member is reused, so without this the entries of the previous event would be sent along
  // with this one.
  params_.Clear();
  for (const auto& [key, value] : *params) params_.Add(key, value);
  analytics->LogEvent(name, params_, ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
}

void AdReportsLink::fullads_event(int songindex, Item_Source item_source, const std::string& name) {
  if (AnalyticControl* control = AnalyticControl::Instance()) control->fullads_event(songindex, item_source, name);
}

void AdReportsLink::videoads_event(int songindex, Item_Source item_source, const std::string& type,
                                   const std::string& name) {
  if (AnalyticControl* control = AnalyticControl::Instance()) {
    control->videoads_event(songindex, item_source, type, name);
  }
}

void AdReportsLink::Count(Counter counter) {
  // Looked up quietly: a scene without service start-up counts nothing.
  engine::App* app = engine::App::Current();
  UserPropertiesTracker* tracker = app ? app->GetWorld().FindObjectOfType<UserPropertiesTracker>() : nullptr;
  if (!tracker) return;
  switch (counter) {
    case Counter::InterstitialClick:
      tracker->AddInterstitialClickCount();
      break;
    case Counter::InterstitialShow:
      tracker->AddInterstitialShowCount();
      break;
    case Counter::InterstitialFinish:
      tracker->AddInterstitialFinishCount();
      break;
    case Counter::RewardVideoClick:
      tracker->AddRewardVideoClickCount();
      break;
    case Counter::RewardVideoShow:
      tracker->AddRewardVideoShowCount();
      break;
    case Counter::RewardVideoFinish:
      tracker->AddRewardVideoFinishCount();
      break;
    case Counter::BannerAdsClick:
      tracker->AddBannerAdsClickCount();
      break;
    case Counter::BannerAdsShow:
      tracker->AddBannerAdsShowCount();
      break;
    // Listed so that a report with nothing to count passes through without touching the tracker.
    case Counter::None:
      break;
  }
}

// Uses the tracker the caller hands in, unlike Count, which searches the world for one.
void AdReportsLink::SetUID(UserPropertiesTracker& tracker, const std::string& uid) { tracker.SetUID(uid); }

bool AdReportsLink::is_banner_active() const {
  // Instance() is called only after IsInstanceValid() has agreed; otherwise startUp is null and
  // settings becomes null too.
  const GameInitialManager* startUp = GameInitialManager::IsInstanceValid() ? GameInitialManager::Instance() : nullptr;
  const auto* settings = startUp ? startUp->InitSettingData() : nullptr;
  // The null test comes first, so missing settings give true and the field is read only when they
  // exist.
  return !settings || settings->is_banner_active;
}

bool AdReportsLink::is_intertitial_reward_active() const {
  const GameInitialManager* startUp = GameInitialManager::IsInstanceValid() ? GameInitialManager::Instance() : nullptr;
  const auto* settings = startUp ? startUp->InitSettingData() : nullptr;
  return !settings || settings->is_intertitial_reward_active;
}

}  // namespace app
