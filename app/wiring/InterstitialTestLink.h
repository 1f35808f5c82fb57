#pragma once
// The console's "interstitial" command over the ad helper's test show: the first interstitial
// provider is asked to show one now, outside the game's pacing, with no callbacks and no
// reports (as the helper's test button does).
#include "app/ConsoleLinks.h"

namespace app {

class InterstitialTestLink final : public InterstitialTest {
 public:
  void ShowTestInterstitial(std::function<void(bool shown)> done) override;
};

}  // namespace app
