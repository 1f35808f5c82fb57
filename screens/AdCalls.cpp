/*
 * Forwards ad requests from a component to the AdRequests service of its world, and reports
 * failure through the caller's callback when that service is not there.
 */
#include "screens/AdCalls.h"

#include "engine/scene/World.h"

namespace AdCalls {
namespace {

// Looked up on every call; callers treat null as no ad service.
AdRequests* AdLayer(const engine::Component& from) { return from.GetWorld().Services().Find<AdRequests>(); }

}  // namespace

void ShowVideoAds(const engine::Component& from, int indexSong, Item_Source source, Orbrook::Utils::RewardType type,
                  Callback succeed, Callback failed) {
  if (AdRequests* ads = AdLayer(from)) {
    ads->ShowVideoAds(indexSong, source, type, std::move(succeed), std::move(failed));
  } else if (failed) {
    // Runs before ShowVideoAds returns, and `succeed` is dropped uncalled.
    failed();
  }
}

void ShowIntertitial(const engine::Component& from, int indexSong, Item_Source source, Callback succeed,
                     Callback failed) {
  if (AdRequests* ads = AdLayer(from)) {
    ads->ShowIntertitial(indexSong, source, std::move(succeed), std::move(failed));
  } else if (failed) {
    failed();
  }
}

bool LastFailureClosedByPlayer(const engine::Component& from) {
  const AdRequests* ads = AdLayer(from);
  // False without a service, so that kind of failure is not taken for the player closing an ad.
  return ads && ads->LastFailureClosedByPlayer();
}

}  // namespace AdCalls
