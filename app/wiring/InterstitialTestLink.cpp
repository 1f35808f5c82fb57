#include "app/wiring/InterstitialTestLink.h"

#include "ads/AdHelper.h"

namespace app {

void InterstitialTestLink::ShowTestInterstitial(std::function<void(bool shown)> done) {
  Orbrook::Utils::AdHelper* helper = Orbrook::Utils::AdHelper::Instance();
  const bool provider = helper && !helper->interstitialProviders.empty();
  if (helper) helper->TestInterstitial();  // logs when there is no provider
  if (done) done(provider);
}

}  // namespace app
