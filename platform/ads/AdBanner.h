#pragma once
// A banner strip at the top or bottom of the window: the ad's picture and title, above the
// game's screens but below a full-window ad. Taps on it are the ad's; the rest of the window
// stays the game's. It survives scene loads until hidden.
#include <functional>

#include "engine/scene/Component.h"
#include "platform/ads/AdLoad.h"
#include "platform/ads/AdSdk.h"

namespace engine {
class World;
}

namespace platform::ads {

class AdBanner : public engine::Component {
 public:
  static constexpr int kSortOrder = 990;

  // `size` in reference pixels (0 for a side: 750 x 100).
  static AdBanner& Open(engine::World& world, const LoadedAd& ad, BannerSize size, BannerPosition position,
                        std::function<void()> clicked);

  AdBanner() = default;
  AdBanner(const AdBanner&) = delete;
};

}  // namespace platform::ads
