#pragma once
// `--screen interstitial|video|adloading`: an ad from the built ad server shown over a game
// screen (an interstitial over the result screen, a rewarded video over the revive offer),
// or the ad-loading overlay over the main screen, for a look or a screenshot. The ad is
// loaded before the first frame is drawn (waiting up to 5 s for the content server).
#include <string>

namespace engine {
class World;
}

namespace app {

[[nodiscard]] bool IsAdPreviewName(const std::string& name);
void BuildAdPreview(engine::World& world, const std::string& name, double quitAfter);

}  // namespace app
